#include "PalvineKit/ChatThread/NativeChipStyle.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr double chipSidePadding = 14;
constexpr double chipEndPadding = 4;
constexpr double chipMinHeight = 34;
constexpr double chipHitHeight = 44;
constexpr double chipBorder = 1.5;
constexpr double pressedScale = 0.97;
constexpr int wrapFlags = Qt::AlignCenter | Qt::TextWordWrap;

QFont chipFont(const NativeButtonState& state)
{
    return NativeTypography(NativeTextRole::callout, false, std::nullopt, QFont::DemiBold).font(state.env);
}

class ChipBody : public NativeButtonBody {
public:
    explicit ChipBody(NativeChipStyle style) : m_style(std::move(style)) {}

    bool highlighted() const { return m_style.on || m_style.suggestion; }

    QSizeF textSize(const NativeButtonLabel& label, const NativeButtonState& state) const
    {
        const QFontMetricsF metrics(chipFont(state));
        const double room = std::max(1.0, m_style.maxWidth - 2 * chipSidePadding);
        return metrics.boundingRect(QRectF(0, 0, room, 1e6), wrapFlags, label.title).size();
    }

    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const override
    {
        const QSizeF text = textSize(label, state);
        return {std::ceil(text.width() + 2 * chipSidePadding),
                std::ceil(std::max(chipHitHeight, text.height() + 2 * chipEndPadding))};
    }

    QRectF capsule(const QRectF& rect) const
    {
        const double height = std::max(chipMinHeight, rect.height() - (chipHitHeight - chipMinHeight));
        return {rect.left(), rect.center().y() - height / 2, rect.width(), height};
    }

    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const ColorScheme scheme = state.env.scheme;
        QRectF box = capsule(rect);
        if (state.pressed && !state.env.reduceMotion) {
            const QPointF centre = box.center();
            box.setSize(box.size() * pressedScale);
            box.moveCenter(centre);
        }
        const double radius = std::min(box.height(), box.width()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlighted() ? NativeCreationStyle::roseFill(scheme) : NativeCreationStyle::softFill(scheme));
        painter.drawRoundedRect(box, radius, radius);
        if (highlighted()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_style.tint.value_or(NativeCreationStyle::coralDeep(scheme)), chipBorder));
            const QRectF inner = box.adjusted(chipBorder / 2, chipBorder / 2, -chipBorder / 2, -chipBorder / 2);
            painter.drawRoundedRect(inner, radius - chipBorder / 2, radius - chipBorder / 2);
        }
        painter.setFont(chipFont(state));
        painter.setPen(highlighted() ? NativeCreationStyle::brick(scheme) : NativeCreationStyle::ink(scheme));
        painter.drawText(box.adjusted(chipSidePadding, chipEndPadding, -chipSidePadding, -chipEndPadding), wrapFlags,
                         label.title);
    }

    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath shape;
        shape.addRect(rect);
        return shape;
    }

    double opacity(const NativeButtonState& state) const override
    {
        if (!state.env.enabled)
            return 0.4;
        return state.pressed ? 0.8 : 1;
    }

private:
    NativeChipStyle m_style;
};

constexpr double circleSide = 36;
constexpr double hitSide = 44;
constexpr double circleSymbol = 16;
constexpr double circlePressedScale = 0.94;

class CircleBody : public NativeButtonBody {
public:
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {hitSide, hitSide}; }

    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const double scale = state.pressed && !state.env.reduceMotion ? circlePressedScale : 1;
        const double side = circleSide * scale;
        const QRectF circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::softFill(state.env.scheme));
        painter.drawEllipse(circle);
        const QColor ink = withOpacity(NativeCreationStyle::ink(state.env.scheme), state.env.enabled ? 1 : 0.4);
        const double symbol = circleSymbol * scale;
        if (!label.symbol.isEmpty()) {
            NativeSymbols::paint(
                painter, label.symbol,
                QRectF(circle.center().x() - symbol / 2, circle.center().y() - symbol / 2, symbol, symbol), ink);
            return;
        }
        QFont font = painter.font();
        font.setPixelSize(static_cast<int>(std::lround(symbol)));
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(circle, Qt::AlignCenter, label.title);
    }

    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath shape;
        shape.addRect(rect);
        return shape;
    }

    double opacity(const NativeButtonState&) const override { return 1; }
};

} // namespace

std::unique_ptr<NativeButtonBody> NativeChipStyle::body() const
{
    return std::make_unique<ChipBody>(*this);
}

std::unique_ptr<NativeButtonBody> NativeChatIconButtonStyle::body() const
{
    return std::make_unique<CircleBody>();
}

} // namespace palvine
