#include "PalvineMac/Shell/MenuBarRow.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

namespace palvine {

namespace {
constexpr double symbolSize = 16;
constexpr double symbolGap = 8;
constexpr double hoverCorner = 6;
} // namespace

MenuBarRow::MenuBarRow(const QString& title, const QString& symbol, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_hint(hint)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

void MenuBarRow::setTitle(const QString& title)
{
    if (title == text())
        return;
    setText(title);
    setAccessibleName(title);
    updateGeometry();
}

void MenuBarRow::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

QSize MenuBarRow::sizeHint() const
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QFontMetricsF body(NativeTypography(NativeTextRole::body).font(env));
    const double width = inset * 2 + symbolSize + symbolGap + body.horizontalAdvance(text()) + 24 + switchSize.width();
    const double height = std::max<double>(minimumRowHeight, body.height() + 8);
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void MenuBarRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuBarRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MenuBarRow::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered && isEnabled())
        NativeShapes::fill(painter, QRectF(rect()), hoverCorner, NativeCreationStyle::softFill(env.scheme));
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);

    const QColor ink = NativeCreationStyle::ink(env.scheme);
    double left = inset;
    const double middle = height() / 2.0;
    NativeSymbols::paint(painter, m_symbol, QRectF(left, middle - symbolSize / 2, symbolSize, symbolSize), ink);
    left += symbolSize + symbolGap;

    double right = width() - inset;
    if (isCheckable()) {
        const QRectF track(right - switchSize.width(), middle - switchSize.height() / 2, switchSize.width(),
                           switchSize.height());
        // The kit's switch drawn at the mini control size.
        const double scale = switchSize.width() / NativeUIToggleStyle::switchSize.width();
        painter.save();
        painter.translate(track.topLeft());
        painter.scale(scale, scale);
        NativeUIToggleStyle().paintSwitch(painter, QRectF(QPointF(0, 0), NativeUIToggleStyle::switchSize), isChecked(),
                                          env.scheme);
        painter.restore();
        right = track.left() - symbolGap;
    } else if (!m_hint.isEmpty()) {
        const NativeTypography metadata(NativeTextRole::metadata);
        painter.setFont(metadata.font(env));
        painter.setPen(metadata.color(env).value_or(NativeCreationStyle::secondaryInk(env.scheme)));
        const double hintWidth = QFontMetricsF(painter.font()).horizontalAdvance(m_hint);
        painter.drawText(QRectF(right - hintWidth, 0, hintWidth, height()), Qt::AlignVCenter | Qt::AlignRight, m_hint);
        right -= hintWidth + symbolGap;
    }

    const NativeTypography body(NativeTextRole::body);
    painter.setFont(body.font(env));
    painter.setPen(ink);
    const QRectF titleRect(left, 0, std::max(0.0, right - left), height());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, titleRect.width()));
}

} // namespace palvine
