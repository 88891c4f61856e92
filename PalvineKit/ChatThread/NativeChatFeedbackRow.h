#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace palvine {

class NativeButton;
class NativeChatFeedbackState;
class NativeChatFeedbackStore;
class NativeText;
class PalvineClient;

// The controls under the reply that may be rated: like and dislike, the reasons for a mark, the
// reply's versions and a request for another one, the thanks and the offer of shorter replies. Marks
// go through the chat state when it pairs feedback, else through the conversation's feedback store.
class NativeChatFeedbackRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int leadingInset = 36;

    NativeChatFeedbackRow(ChatMessage message, QString name, QString petID, PalvineClient* client,
                          NativeChatFeedbackStore* store, bool revealed, NativeChatFeedbackState* chat,
                          QWidget* parent = nullptr);

    // The pointer is over the reply.
    void setRevealed(bool revealed);
    // Whether the like and dislike line shows now (it keeps its room either way).
    bool controlsShown() const;
    NativeButton* likeButton() const { return m_like; }
    NativeButton* dislikeButton() const { return m_dislike; }
    // The buttons of the rows below the line, by object name.
    QList<NativeButton*> buttons(const QString& name) const;
    // The texts shown below the line.
    QStringList notes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool paired() const;
    std::optional<ChatFeedbackMark> shownMark() const;
    void rebuild();
    void rate(const QString& kind);
    void reveal();

    ChatMessage m_message;
    QString m_name;
    QString m_petID;
    QPointer<PalvineClient> m_client;
    QPointer<NativeChatFeedbackStore> m_store;
    QPointer<NativeChatFeedbackState> m_chat;
    bool m_revealed;
    bool m_keyboardFocus = false;
    QVBoxLayout* m_column;
    QWidget* m_line = nullptr;
    NativeButton* m_like = nullptr;
    NativeButton* m_dislike = nullptr;
    QWidget* m_below = nullptr;
};

} // namespace palvine
