#include "PalvineKit/ChatThread/NativeChatSuggestions.h"

#include "PalvineKit/ChatThread/NativeChipFlow.h"
#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

namespace palvine {

namespace {
constexpr int itemSpacing = 6;
constexpr int firstMeetingLimit = 3;
constexpr int limit = 2;
} // namespace

QString NativeChatSuggestions::comparisonKey(const QString& text)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QString composed = text.normalized(QString::NormalizationForm_KC);
    return composed.split(whitespace, Qt::SkipEmptyParts).join(QLatin1Char(' ')).toLower();
}

QStringList NativeChatSuggestions::visibleReplies(const QStringList& candidates, const QList<ChatMessage>& messages,
                                                  int limit)
{
    QStringList kept;
    if (limit <= 0)
        return kept;
    QSet<QString> seen;
    for (const ChatMessage& message : messages)
        if (message.role == QLatin1String("user"))
            seen.insert(comparisonKey(message.content));
    for (const QString& candidate : candidates) {
        const QString trimmed = candidate.trimmed();
        const QString key = comparisonKey(trimmed);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        kept << trimmed;
        if (kept.size() >= limit)
            break;
    }
    return kept;
}

NativeChatSuggestions::NativeChatSuggestions(const QStringList& candidates, const QList<ChatMessage>& messages,
                                             bool disabled, bool firstMeeting, Send send, QWidget* parent)
    : QWidget(parent), m_replies(visibleReplies(candidates, messages, firstMeeting ? firstMeetingLimit : limit))
{
    setObjectName(QStringLiteral("chat.suggestions"));
    const QString locale = ViewEnvironment::values(this).locale;
    setAccessibleName(NativeCopy::text(QStringLiteral("native.chat.suggested"), locale));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(leadingInset, 0, 0, 0);
    outer->setSpacing(0);
    auto* block = new QWidget(this);
    block->setMaximumWidth(maxWidth);
    outer->addWidget(block, 1);
    outer->addStretch(0);
    if (m_replies.isEmpty()) {
        hide();
        return;
    }
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(itemSpacing);
    if (firstMeeting) {
        auto* hint = new NativeText(NativeCopy::text(QStringLiteral("chatb.try"), locale),
                                    NativeTypography(NativeTextRole::footnote, true, 12), block);
        hint->setObjectName(QStringLiteral("chat.suggestions.hint"));
        column->addWidget(hint);
    }
    auto* flow = new NativeChipFlow(itemSpacing);
    column->addLayout(flow);
    column->addStretch(1);
    for (const QString& reply : m_replies) {
        auto* chip = new NativeButton(reply, block);
        chip->setObjectName(QStringLiteral("chat.suggestion"));
        chip->setStyle(NativeChipStyle{false, std::nullopt, true, static_cast<double>(maxWidth)});
        chip->setEnabled(!disabled);
        connect(chip, &NativeButton::clicked, this, [send, reply] {
            if (send)
                send(reply);
        });
        flow->addWidget(chip);
        m_chips << chip;
    }
}

} // namespace palvine
