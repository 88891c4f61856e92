#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace palvine {

class MacAppModel;
class MacRoomComposerBar;
class MacWindowContext;

// The bottom of the room's lower column: the composer bar while the conversation inspector is not
// beside the room, and the capsule shown while the companion changes room. The suggested replies and
// the voice bar join it where the conversation half places them.
class RoomFooter : public QWidget {
    Q_OBJECT
public:
    RoomFooter(MacAppModel& model, MacWindowContext& context, QWidget* parent = nullptr);

    void refresh();
    // The room's send of the window's draft, which the composer bar calls.
    void setSubmit(std::function<void()> submit) { m_submit = std::move(submit); }
    QWidget* changingRoomLabel() const { return m_changing; }
    // The composer bar's place; hidden while the conversation inspector shows its own composer.
    QWidget* actionBar() const { return m_actionBar; }
    MacRoomComposerBar* composerBar() const { return m_composerBar; }

private:
    bool ownsPlayback() const;

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    std::function<void()> m_submit;
    QVBoxLayout* m_stack;
    QWidget* m_actionBar;
    MacRoomComposerBar* m_composerBar;
    QWidget* m_changing;
};

} // namespace palvine
