#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace palvine {

class MacAppModel;
class MacWindowContext;
class NativeButton;

// The composer bar under the companion's stage in the room chrome: the one-line field over the
// window's draft, a stop button while a reply is sent or spoken, and the send button. Sending goes
// through the room's `submit`.
class MacRoomComposerBar : public QWidget {
    Q_OBJECT
public:
    MacRoomComposerBar(MacAppModel& model, MacWindowContext& context, std::function<bool()> ownsPlayback,
                       std::function<void()> submit, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    NativeButton* stopButton() const { return m_stop; }
    NativeButton* sendButton() const { return m_send; }
    // Follows the model, the window and the playback's owner.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyEnvironment();

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    std::function<bool()> m_ownsPlayback;
    std::function<void()> m_submit;
    QLineEdit* m_field;
    NativeButton* m_stop;
    NativeButton* m_send;
};

} // namespace palvine
