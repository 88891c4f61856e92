#pragma once

#include "PalvineKit/ViewKit/NativeButton.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace palvine {

class MacAppModel;
class MacWindowContext;

// The short-lived cards over the lower stage: the notice that another window holds the companion
// (with the press that brings it here), the welcome line, the room line with its listen press, the
// listening and reaction notes, and the waiting notice while a clip is on its way.
// Each shows only while its condition holds; the cards keep no state.
class RoomCards : public QWidget {
    Q_OBJECT
public:
    RoomCards(MacAppModel& model, MacWindowContext& context, QWidget* parent = nullptr);

    // Rebuilds the cards from the model and the window; the owner calls it on their changes.
    void refresh();
    // The press of the other-window notice, while it shows.
    NativeButton* takeHereButton() const { return m_takeHere; }

private:
    bool ownsPlayback() const;
    void takePlaybackHere();
    void playRoomLine();

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    QVBoxLayout* m_stack;
    QString m_key;
    QPointer<NativeButton> m_takeHere;
};

} // namespace palvine
