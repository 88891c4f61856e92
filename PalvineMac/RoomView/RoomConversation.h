#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace palvine {

class MacAppModel;
class MacConversationHistory;
class MacRoomComposer;
class MacWindowContext;
class NativeButton;

// The conversation half of the room: the history of the open companion's conversation, and the room
// composer over the window's draft. Sending goes through `submit` (the room's submit), which decides
// whether this window may send at all.
class RoomConversation : public QWidget {
    Q_OBJECT
public:
    RoomConversation(MacAppModel& model, MacWindowContext& context, std::function<void()> submit,
                     QWidget* parent = nullptr);

    MacConversationHistory* history() const { return m_history; }
    // The page behind an attachment, over the window; the reply in progress stops first.
    void openSource(const QString& kind, const QString& id);
    // The report of one of the companion's replies, over the window.
    void openReport(const QString& messageID);
    MacRoomComposer* composer() const { return m_composer; }
    QLineEdit* field() const;
    NativeButton* sendButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    MacConversationHistory* m_history;
    MacRoomComposer* m_composer;
};

} // namespace palvine
