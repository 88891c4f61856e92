#include "PalvineKit/Places/NativePlaceBadge.h"

#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace palvine {

namespace {

using Case = NativePlaceBadgeKind::Case;

constexpr double horizontalPadding = 9;
constexpr double verticalPadding = 4;
constexpr double spacing = 4;
constexpr double dotSize = 7;

// The thin material under the glass tints stands in as extra opacity over the photo.
constexpr double materialOpacity = 0.4;

// Solid when transparency is reduced or contrast raised.
QColor glass(const NativeEnvironmentValues& env, bool dark)
{
    const bool solid = env.reduceTransparency || env.increasedContrast;
    if (dark)
        return solid ? NativeCreationStyle::deepInk()
                     : NativePlaceStyle::withOpacity(NativeCreationStyle::deepInk(), 0.42 + materialOpacity);
    return solid ? NativeCreationStyle::paper(env.scheme)
                 : NativePlaceStyle::withOpacity(NativeCreationStyle::paper(env.scheme), 0.4 + materialOpacity);
}

} // namespace

NativePlaceBadge::NativePlaceBadge(NativePlaceBadgeKind kind, QWidget* parent)
    : QWidget(parent), m_kind(std::move(kind))
{
    setAccessibleName(m_kind.label());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

QFont NativePlaceBadge::textFont() const
{
    return NativePlaceStyle::font(ViewEnvironment::values(this), NativeTextRole::footnote,
                                  NativePlaceStyle::badgeTextPoints, QFont::Bold);
}

QString NativePlaceBadge::symbol() const
{
    switch (m_kind.kind) {
    case Case::resting:
    case Case::walkFilming:
        return QStringLiteral("circle.lefthalf.filled");
    case Case::coming:
        return QStringLiteral("play.fill");
    default:
        return {};
    }
}

QColor NativePlaceBadge::textColor() const
{
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    switch (m_kind.kind) {
    case Case::coming:
        return NativeCreationStyle::white();
    case Case::here:
    case Case::recommended:
        return NativeCreationStyle::brick(scheme);
    case Case::movedIn:
    case Case::lived:
        return NativeCreationStyle::ink(scheme);
    case Case::resting:
    case Case::walkFilming:
        return NativeCreationStyle::color(NativeCreationStyle::ToolTint::weather, scheme);
    case Case::walkFailed:
    case Case::failed:
        break;
    }
    return NativeCreationStyle::gold(scheme);
}

QColor NativePlaceBadge::backgroundColor() const
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    switch (m_kind.kind) {
    case Case::coming:
        return glass(env, true);
    case Case::here:
    case Case::movedIn:
    case Case::lived:
    case Case::recommended:
        return glass(env, false);
    case Case::resting:
    case Case::walkFilming:
        return NativeCreationStyle::background(NativeCreationStyle::ToolTint::weather, env.scheme);
    case Case::walkFailed:
    case Case::failed:
        break;
    }
    return NativeCreationStyle::cream(env.scheme);
}

QSize NativePlaceBadge::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    double width = metrics.horizontalAdvance(m_kind.label());
    if (m_kind.kind == Case::here)
        width += dotSize + spacing;
    if (!symbol().isEmpty())
        width += metrics.height() * 0.8 + spacing;
    const double height = std::max(NativePlaceStyle::badgeMinimumHeight, metrics.height() + 2 * verticalPadding);
    return {static_cast<int>(std::ceil(width + 2 * horizontalPadding)), static_cast<int>(std::ceil(height))};
}

void NativePlaceBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    NativeShapes::fill(painter, QRectF(rect()), std::nullopt, backgroundColor());
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    double x = horizontalPadding;
    const double middle = height() / 2.0;
    if (m_kind.kind == Case::here) {
        NativeShapes::fill(painter, QRectF(x, middle - dotSize / 2, dotSize, dotSize), std::nullopt,
                           NativeCreationStyle::coral(env.scheme));
        x += dotSize + spacing;
    }
    const QString name = symbol();
    if (!name.isEmpty()) {
        const double size = metrics.height() * 0.8;
        NativeSymbols::paint(painter, name, QRectF(x, middle - size / 2, size, size), textColor());
        x += size + spacing;
    }
    painter.setFont(font);
    painter.setPen(textColor());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_kind.label());
}

} // namespace palvine
