#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace palvine {

class NativeButton;

// Suggested replies offered as chips under the thread; a tap sends the chip's text as the user's
// message. The block starts 36 points in (clear of the avatar column) and is at most 300 wide.
class NativeChatSuggestions : public QWidget {
    Q_OBJECT
public:
    using Send = std::function<void(const QString&)>;

    static constexpr int leadingInset = 36;
    static constexpr int maxWidth = 300;

    // The candidates to offer: trimmed, without repeats or anything the user already said (compared
    // by a folded key), at most `limit`. Pure.
    static QStringList visibleReplies(const QStringList& candidates, const QList<ChatMessage>& messages, int limit);
    // Compatibility-composed, whitespace runs made single spaces, lower-cased.
    static QString comparisonKey(const QString& text);

    NativeChatSuggestions(const QStringList& candidates, const QList<ChatMessage>& messages, bool disabled,
                          bool firstMeeting, Send send, QWidget* parent = nullptr);

    const QStringList& replies() const { return m_replies; }
    QList<NativeButton*> chips() const { return m_chips; }

private:
    QStringList m_replies;
    QList<NativeButton*> m_chips;
};

} // namespace palvine
