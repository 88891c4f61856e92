#include "PalvineKit/ChatThread/NativeChatBubbleText.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include <QFontMetrics>

namespace palvine {

namespace {
constexpr int narrowest = 24;
} // namespace

NativeChatBubbleText::NativeChatBubbleText(const QString& text, bool mine, QWidget* parent)
    : NativeText(text, NativeTypography(NativeTextRole::body, false, 14), parent)
{
    setObjectName(QStringLiteral("chat.bubble.text"));
    setWraps(true);
    setSelectable(true);
    setForeground([mine](const NativeEnvironmentValues& env) {
        return mine ? NativeCreationStyle::white() : NativeCreationStyle::ink(env.scheme);
    });
}

QSize NativeChatBubbleText::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& line : text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = widest + 2;
    return {width, heightForWidth(width)};
}

QSize NativeChatBubbleText::minimumSizeHint() const
{
    return {narrowest, QFontMetrics(font()).height()};
}

} // namespace palvine
