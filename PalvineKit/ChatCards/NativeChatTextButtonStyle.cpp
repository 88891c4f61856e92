#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace palvine {

namespace {

constexpr double symbolGap = 5;
constexpr double disabledOpacity = 0.4;

class TextBody : public NativeButtonBody {
public:
    explicit TextBody(NativeChatTextButtonStyle style) : m_style(std::move(style)) {}

    QFont font(const NativeButtonState& state) const
    {
        return NativeTypography(m_style.role, false, std::nullopt, m_style.weight).font(state.env);
    }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const override
    {
        const QFontMetricsF metrics(font(state));
        double width = metrics.horizontalAdvance(label.title);
        if (!label.symbol.isEmpty())
            width += metrics.height() + (label.title.isEmpty() ? 0 : symbolGap);
        return {std::ceil(width), std::max(m_style.minHeight, std::ceil(metrics.height()))};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const QColor color =
            m_style.color ? m_style.color(state.env.scheme) : NativeCreationStyle::warmRed(state.env.scheme);
        const QFont face = font(state);
        const QFontMetricsF metrics(face);
        double x = rect.left();
        if (!label.symbol.isEmpty()) {
            const double side = metrics.height();
            NativeSymbols::paint(painter, label.symbol, QRectF(x, rect.center().y() - side / 2, side, side), color);
            x += side + symbolGap;
        }
        painter.setFont(face);
        painter.setPen(color);
        painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label.title);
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
            return disabledOpacity;
        return state.pressed ? 0.7 : 1;
    }

private:
    NativeChatTextButtonStyle m_style;
};

} // namespace

std::unique_ptr<NativeButtonBody> NativeChatTextButtonStyle::body() const
{
    return std::make_unique<TextBody>(*this);
}

} // namespace palvine
