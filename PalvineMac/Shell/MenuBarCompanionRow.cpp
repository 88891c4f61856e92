#include "PalvineMac/Shell/MenuBarCompanionRow.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

namespace palvine {

namespace {
constexpr double checkWidth = 14;
constexpr double gap = 8;
} // namespace

MenuBarCompanionRow::MenuBarCompanionRow(MacCompanionAvatar avatar, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_avatar(std::move(avatar)), m_selected(selected)
{
    m_avatar.size = 20;
    setText(m_avatar.name);
    setAccessibleName(m_avatar.name);
    // The selected row is announced as selected; the others as plain buttons.
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

QSize MenuBarCompanionRow::sizeHint() const
{
    const QFontMetricsF body(NativeTypography(NativeTextRole::body).font(ViewEnvironment::values(this)));
    const double width = inset * 2 + checkWidth + gap + m_avatar.size + gap + body.horizontalAdvance(text());
    return QSize(int(std::ceil(width)), int(std::ceil(std::max<double>(minimumRowHeight, body.height() + 6))));
}

void MenuBarCompanionRow::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = NativeCreationStyle::ink(env.scheme);
    const double middle = height() / 2.0;
    double left = inset;
    if (m_selected)
        NativeSymbols::paint(painter, QStringLiteral("checkmark"),
                             QRectF(left, middle - checkWidth / 2, checkWidth, checkWidth), ink);
    left += checkWidth + gap;
    m_avatar.paint(painter, QPointF(left, middle - m_avatar.size / 2), env);
    left += m_avatar.size + gap;
    const NativeTypography body(NativeTextRole::body);
    painter.setFont(body.font(env));
    painter.setPen(ink);
    const QRectF nameRect(left, 0, std::max(0.0, width() - inset - left), height());
    painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, nameRect.width()));
}

} // namespace palvine
