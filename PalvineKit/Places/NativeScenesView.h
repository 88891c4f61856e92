#pragma once

#include "PalvineKit/Places/NativeScenesSession.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace palvine {

// The page on which the user describes a new place, has it drawn, picks a picture and follows the
// filming until the place can be entered.
class NativeScenesView : public QWidget {
    Q_OBJECT
public:
    NativeScenesView(PalvineClient* client, QString petID, NativeScenesSession::VisitRoom visitRoom,
                     NativeScenesSession::Changed changed, QString place = {}, QWidget* parent = nullptr);
    ~NativeScenesView() override;

    NativeScenesSession* session() const { return m_session; }
    QLineEdit* placeField() const { return m_field; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* taskRow(const JSONValue& task);

    PalvineClient* m_client;
    NativeScenesSession* m_session = nullptr;
    QLineEdit* m_field = nullptr;
    QWidget* m_newPlace = nullptr;
    QWidget* m_draw = nullptr;
    QVBoxLayout* m_rows = nullptr;
    bool m_loadedOnce = false;
};

} // namespace palvine
