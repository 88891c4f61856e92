#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace palvine {

class MacAppModel;
class MacConversationHistory;
class MacWindowContext;
class NativeButton;
class NativeTextInput;

// The conversation half of the room: the history of the open companion's conversation, and the field
// and send button over the window's draft. Sending goes through `submit` (the room's submit), which
// decides whether this window may send at all.
class RoomConversation : public QWidget {
    Q_OBJECT
public:
    RoomConversation(MacAppModel& model, MacWindowContext& context, std::function<bool()> ownsPlayback,
                     std::function<void()> submit, QWidget* parent = nullptr);

    NativeTextInput* field() const { return m_field; }
    NativeButton* sendButton() const { return m_send; }
    // Follows the model and the window: the shown draft, the placeholder and what is enabled.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void editDraft(const QString& text);

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    std::function<bool()> m_ownsPlayback;
    std::function<void()> m_submit;
    MacConversationHistory* m_history;
    NativeTextInput* m_field;
    NativeButton* m_send;
};

} // namespace palvine
