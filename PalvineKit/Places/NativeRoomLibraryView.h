#pragma once

#include "PalvineKit/Places/NativeRoomLibraryContents.h"

#include <QWidget>

class QBoxLayout;
class QScrollArea;

namespace palvine {

// The room library as a page of its own: a back pill and the library's title over the scrolling
// library contents.
class NativeRoomLibraryView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PalvineClient* client = nullptr;
        std::optional<QString> petID;
        std::function<QCoro::Task<void>()> refreshed;
        QString name;
        JSONValue list;
        QStringList lived;
        QString current;
        std::optional<QString> persona;
        std::function<void()> back;
        NativeRoomLibraryContents::Pick pick;
        std::optional<NativeRoomLibraryFixture> fixture;
        LifeRuntime* runtime = nullptr;
    };

    explicit NativeRoomLibraryView(Inputs inputs, QWidget* parent = nullptr);

    NativeRoomLibraryContents* contents() const { return m_contents; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeHeader();

    Inputs m_inputs;
    QWidget* m_back = nullptr;
    QWidget* m_title = nullptr;
    QBoxLayout* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    NativeRoomLibraryContents* m_contents = nullptr;
};

} // namespace palvine
