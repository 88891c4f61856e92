#include "PalvineKit/Places/NativePlacePill.h"

#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace palvine {

namespace {

constexpr double verticalPadding = 6;
constexpr double symbolSpacing = 5;
constexpr double pressedScale = 0.97;
constexpr double primaryLip = 3;

int ceilInt(double value)
{
    return static_cast<int>(std::ceil(value));
}

} // namespace

NativePlacePill::NativePlacePill(const QString& title, Kind kind, bool large, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_large(large)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(kind == Kind::dashed ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

void NativePlacePill::setSymbol(const QString& name)
{
    m_symbol = name;
    updateGeometry();
    update();
}

QFont NativePlacePill::textFont() const
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    return m_large ? NativePlaceStyle::font(env, NativeTextRole::body, 14, QFont::Bold)
                   : NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Bold);
}

double NativePlacePill::minimumHeight() const
{
    if (m_large)
        return 44;
    return m_kind == Kind::dashed ? 36 : 28;
}

double NativePlacePill::symbolWidth() const
{
    return m_symbol.isEmpty() ? 0 : QFontMetricsF(textFont()).height() * 0.8 + symbolSpacing;
}

QSize NativePlacePill::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    const double width = metrics.horizontalAdvance(text()) + symbolWidth() + 2 * horizontalPadding();
    const double height = std::max(minimumHeight(), metrics.height() + 2 * verticalPadding);
    return {ceilInt(width), ceilInt(height)};
}

QSize NativePlacePill::minimumSizeHint() const
{
    return {ceilInt(2 * horizontalPadding() + symbolWidth() + 24), ceilInt(minimumHeight())};
}

int NativePlacePill::heightForWidth(int width) const
{
    const QFontMetricsF metrics(textFont());
    const double available = std::max(1.0, width - 2 * horizontalPadding() - symbolWidth());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, available, 1e6), Qt::TextWordWrap, text());
    return ceilInt(std::max(minimumHeight(), bounds.height() + 2 * verticalPadding));
}

QColor NativePlacePill::textColor() const
{
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    switch (m_kind) {
    case Kind::primary:
        return NativeCreationStyle::white();
    case Kind::ink:
        return scheme == ColorScheme::dark ? NativeCreationStyle::deepInk() : NativeCreationStyle::white();
    case Kind::amber:
        return NativePlaceStyle::amberPillInk();
    case Kind::quiet:
    case Kind::outline:
    case Kind::dashed:
        break;
    }
    return NativeCreationStyle::ink(scheme);
}

double NativePlacePill::opacity() const
{
    if (!isEnabled())
        return 0.45;
    return isDown() ? 0.82 : 1.0;
}

// The focus ring shows only for keyboard focus, not for the focus a window hands its first control.
void NativePlacePill::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void NativePlacePill::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void NativePlacePill::paintPrimaryFill(QPainter& painter, const QRectF& rect)
{
    NativeShapes::fill(painter, rect, std::nullopt, NativeCreationStyle::primaryLedge());
    NativeShapes::fill(painter, rect.adjusted(0, 0, 0, -primaryLip), std::nullopt, NativeCreationStyle::primaryFace());
}

void NativePlacePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const ColorScheme scheme = env.scheme;
    painter.setOpacity(opacity());
    if (isDown() && isEnabled() && !env.reduceMotion) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(pressedScale, pressedScale);
        painter.translate(-centre);
    }
    const QRectF face(rect());
    const QColor ink = NativeCreationStyle::ink(scheme);
    switch (m_kind) {
    case Kind::primary:
        paintPrimaryFill(painter, face);
        break;
    case Kind::ink:
        NativeShapes::fill(painter, face, std::nullopt, ink);
        break;
    case Kind::quiet:
        NativeShapes::fill(painter, face, std::nullopt,
                           NativePlaceStyle::withOpacity(ink, scheme == ColorScheme::dark ? 0.14 : 0.07));
        break;
    case Kind::amber:
        NativeShapes::fill(painter, face, std::nullopt, NativePlaceStyle::amberPillFill());
        break;
    case Kind::outline:
        NativeShapes::fill(painter, face, std::nullopt, NativeCreationStyle::card(scheme));
        NativeShapes::strokeInside(painter, face, std::nullopt, NativeCreationStyle::hairline(scheme), 1.5);
        break;
    case Kind::dashed: {
        const QColor red = NativeCreationStyle::warmRed(scheme);
        NativeShapes::fill(painter, face, std::nullopt, NativePlaceStyle::withOpacity(red, 0.04));
        QPen pen(NativePlaceStyle::withOpacity(red, 0.45), 1);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(NativeShapes::shape(face.adjusted(0.5, 0.5, -0.5, -0.5), std::nullopt));
        break;
    }
    }
    if (hasFocus() && m_keyboardFocus)
        NativeShapes::strokeInside(painter, face, std::nullopt, NativeCreationStyle::warmRed(scheme), 2);

    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const double content =
        std::min(face.width() - 2 * horizontalPadding(), metrics.horizontalAdvance(text()) + symbolWidth());
    double x = face.center().x() - content / 2;
    if (!m_symbol.isEmpty()) {
        const double size = metrics.height() * 0.8;
        NativeSymbols::paint(painter, m_symbol, QRectF(x, face.center().y() - size / 2, size, size), textColor());
        x += size + symbolSpacing;
    }
    painter.setFont(font);
    painter.setPen(textColor());
    painter.drawText(
        QRectF(x, verticalPadding, face.right() - horizontalPadding() - x + 1, face.height() - 2 * verticalPadding),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

} // namespace palvine
