#include "PalvineMac/MainWindow/MacToolbarPieces.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/MainWindow/MacMainWindowRules.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace palvine {

namespace {

constexpr double minimumSide = 34;
constexpr double padding = 13;
constexpr double spacing = 5;
constexpr double badgeSide = 16;

double symbolPoints(const QString& symbol)
{
    return symbol.startsWith(QLatin1String("palvine.")) ? 17 : 16;
}

QFont badgeFont(const QString& locale)
{
    return NativeFonts::systemFont(10, QFont::Bold, NativeFontDesign::monospaced, locale);
}

} // namespace

MacToolbarButton::MacToolbarButton(QString title, QString symbol, QWidget* parent)
    : QAbstractButton(parent), m_title(std::move(title)), m_symbol(std::move(symbol))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_title);
    setAccessibleName(m_title);
    setFocusPolicy(Qt::TabFocus);
    ViewEnvironment::track(this);
}

void MacToolbarButton::setCompact(bool compact)
{
    m_compact = compact;
    updateGeometry();
    update();
}

void MacToolbarButton::setOn(bool on)
{
    m_on = on;
    update();
}

void MacToolbarButton::setBadge(int badge)
{
    m_badge = badge;
    updateGeometry();
    update();
}

void MacToolbarButton::setPlainSymbol(double points, std::function<QColor(const NativeEnvironmentValues&)> color)
{
    m_plainPoints = points;
    m_plainColor = std::move(color);
    updateGeometry();
}

QFont MacToolbarButton::titleFont() const
{
    return NativeFonts::systemFont(13, QFont::DemiBold, NativeFontDesign::standard,
                                   ViewEnvironment::values(this).locale);
}

QSize MacToolbarButton::sizeHint() const
{
    if (m_plainColor)
        return {int(minimumSide), int(minimumSide)};
    const QString locale = ViewEnvironment::values(this).locale;
    double width = symbolPoints(m_symbol) + 4;
    if (!m_compact)
        width += spacing + QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    const QString badge = MacMainWindowRules::badgeText(m_badge);
    if (!badge.isEmpty())
        width += spacing + std::max(badgeSide, QFontMetricsF(badgeFont(locale)).horizontalAdvance(badge) + 10);
    if (!m_compact)
        width += 2 * padding;
    return {int(std::ceil(std::max(width, m_compact ? minimumSide : 0.0))), int(minimumSide)};
}

void MacToolbarButton::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(NativeCreationStyle::white(), 0.16));
        painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    }
    if (m_plainColor) {
        const double side = m_plainPoints + 2;
        NativeSymbols::paint(painter, m_symbol,
                             QRectF(bounds.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                             m_plainColor(env));
        return;
    }
    if (m_on) {
        QColor pill = NativeCreationStyle::paper(ColorScheme::light);
        pill.setAlphaF(0.94F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pill);
        painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    }
    const QColor foreground = m_on ? NativeCreationStyle::ink(ColorScheme::light) : NativeCreationStyle::white();
    const double symbolSide = symbolPoints(m_symbol) + 2;
    double x = m_compact ? (bounds.width() - sizeHint().width()) / 2 + 2 : padding;
    if (m_compact && MacMainWindowRules::badgeText(m_badge).isEmpty())
        x = (bounds.width() - symbolSide) / 2;
    const QRectF symbolRect(x, (bounds.height() - symbolSide) / 2, symbolSide, symbolSide);
    const QColor symbolColor = m_on ? onSymbolColor() : NativeCreationStyle::white();
    if (m_symbol == QLatin1String("palvine.desktop")) {
        const QRectF frame(symbolRect.center() - QPointF(10, 10), QSizeF(20, 20));
        painter.save();
        painter.translate(frame.topLeft());
        painter.setPen(QPen(symbolColor, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(MacMainWindowRules::desktopSymbol(QRectF(0, 0, 20, 20)));
        painter.restore();
    } else {
        NativeSymbols::paint(painter, m_symbol, symbolRect, symbolColor);
    }
    x = symbolRect.right() + spacing;
    if (!m_compact) {
        painter.setFont(titleFont());
        painter.setPen(foreground);
        const double width = QFontMetricsF(titleFont()).horizontalAdvance(m_title);
        painter.drawText(QRectF(x, 0, width + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
        x += width + spacing;
    }
    const QString badge = MacMainWindowRules::badgeText(m_badge);
    if (!badge.isEmpty()) {
        const QFont font = badgeFont(env.locale);
        const double width = std::max(badgeSide, QFontMetricsF(font).horizontalAdvance(badge) + 10);
        const QRectF badgeRect(x, (bounds.height() - badgeSide) / 2, width, badgeSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::coral(env.scheme));
        painter.drawRoundedRect(badgeRect, badgeSide / 2, badgeSide / 2);
        painter.setFont(font);
        painter.setPen(NativeCreationStyle::white());
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
}

MacToolbarPanel::MacToolbarPanel(QWidget* parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    setMinimumHeight(42);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

void MacToolbarPanel::add(QWidget* control)
{
    m_layout->addWidget(control);
}

void MacToolbarPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeGlassChrome{NativeGlassKind::media, 21, false}.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
    // The attention ring keeps the light coral in both schemes.
    for (const MacToolbarButton* button : findChildren<MacToolbarButton*>(Qt::FindDirectChildrenOnly)) {
        if (!button->property("glows").toBool())
            continue;
        const QRectF ring = QRectF(button->geometry()).adjusted(-2, -2, 2, 2);
        painter.setPen(QPen(NativeCreationStyle::coral(ColorScheme::light), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
    }
}

} // namespace palvine
