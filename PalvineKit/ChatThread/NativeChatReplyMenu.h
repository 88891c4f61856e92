#pragma once

#include "PalvineKit/ChatThread/NativeChatFeedbackState.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace palvine {

// The context menu and accessible actions of one message: like and dislike on a rateable reply,
// pin and copy where pins are offered, and report. Like and dislike go through the chat state in
// paired mode and through the feedback store otherwise.
class NativeChatReplyMenu : public QObject {
    Q_OBJECT
public:
    struct Feedback {
        ChatMessage message;
        QString name;
        QString petID;
        QPointer<PalvineClient> client;
        QPointer<NativeChatFeedbackStore> store;
    };
    struct Chat {
        QPointer<NativeChatFeedbackState> state;
        ChatMessage message;
        QString name;
    };

    // Puts the menu on `view` (which owns it); without anything to offer the view is left alone.
    static NativeChatReplyMenu* attach(QWidget* view, std::optional<Feedback> feedback, std::optional<Chat> chat,
                                       std::function<void()> report);

    // The menu as it is now (empty when there is none).
    QMenu* menu();
    // The actions offered to assistive technology, by name.
    QList<QAction*> accessibleActions();
    // Runs the like or dislike action.
    void mark(const QString& kind);

private:
    NativeChatReplyMenu(QWidget* view, std::optional<Feedback> feedback, std::optional<Chat> chat,
                        std::function<void()> report);
    bool rateable() const;
    bool paired() const;
    bool pins() const;
    std::optional<ChatFeedbackMark> shownMark() const;
    QString locale() const;

    QWidget* m_view;
    std::optional<Feedback> m_feedback;
    std::optional<Chat> m_chat;
    std::function<void()> m_report;
    QMenu* m_menu;
    QList<QAction*> m_accessible;
};

} // namespace palvine
