#include "PalvineKit/ChatThread/NativeChatTimeChip.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace palvine {

namespace {
constexpr double sidePadding = 10;
constexpr double endPadding = 3;
constexpr double fillOpacity = 0.05;
} // namespace

NativeChatTimeChip::NativeChatTimeChip(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("chat.timeChip"));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

QFont NativeChatTimeChip::font() const
{
    return NativeTypography(NativeTextRole::footnote, false, 12, QFont::DemiBold).font(ViewEnvironment::values(this));
}

QRectF NativeChatTimeChip::capsule() const
{
    const QFontMetricsF metrics(font());
    const double width = metrics.horizontalAdvance(m_text) + 2 * sidePadding;
    const double height = metrics.height() + 2 * endPadding;
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

QSize NativeChatTimeChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text) + 2 * sidePadding)),
            static_cast<int>(std::ceil(metrics.height() + 2 * endPadding))};
}

QSize NativeChatTimeChip::minimumSizeHint() const
{
    return sizeHint();
}

void NativeChatTimeChip::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = capsule();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(NativeCreationStyle::ink(env.scheme), fillOpacity));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(font());
    painter.setPen(NativeCreationStyle::mutedInk(env.scheme));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace palvine
