#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace palvine {

class MacAppModel;

// The bottom of the room's lower column: the capsule shown while the companion changes room. The
// composer's bar, the suggested replies and the voice bar join it where the conversation half places
// them.
class RoomFooter : public QWidget {
    Q_OBJECT
public:
    explicit RoomFooter(MacAppModel& model, QWidget* parent = nullptr);

    void refresh();
    QWidget* changingRoomLabel() const { return m_changing; }

private:
    QPointer<MacAppModel> m_model;
    QVBoxLayout* m_stack;
    QWidget* m_changing;
};

} // namespace palvine
