#pragma once

#include "PalvineKit/Rooms/NativeMacRoomsSession.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace palvine {

class NativeMacPlaceConfirm;
class NativePlaceCard;
class NativeRoomLibraryContents;

// The rooms page: the rooms the companion lives in as cards to enter, and the places to explore.
class NativeMacRoomsView : public QWidget {
    Q_OBJECT
public:
    NativeMacRoomsView(NativeMacRoomsSession::Inputs inputs, QString name, std::optional<QString> persona,
                       QWidget* parent = nullptr);

    NativeMacRoomsSession* session() const { return m_session; }
    NativeRoomLibraryContents* library() const { return m_library; }
    // The place confirmation, while one is open.
    NativeMacPlaceConfirm* confirmation() const { return m_confirm; }

    // A section header's two arrangements: the note beside the title when it fits, else below it.
    static QWidget* sectionHeader(const QString& title, const std::optional<QString>& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void updateConfirmation();
    QWidget* header();
    NativePlaceCard* roomCard(const NativeMacRoom& room);
    QWidget* cardFooter(const NativeMacRoom& room, const NativeMacRoomCard& card);

    QString m_name;
    std::optional<QString> m_persona;
    NativeMacRoomsSession* m_session = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_failure = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QWidget* m_sectionsBody = nullptr;
    QScrollArea* m_scroll = nullptr;
    NativeRoomLibraryContents* m_library = nullptr;
    QStringList m_libraryIDs;
    QWidget* m_dim = nullptr;
    NativeMacPlaceConfirm* m_confirm = nullptr;
    QString m_confirmFor;
};

} // namespace palvine
