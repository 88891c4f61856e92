#include "PalvineKit/Props/NativeToolPillStyle.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace palvine {

namespace {

class ToolPillBody : public NativeButtonBody {
public:
    explicit ToolPillBody(NativeToolPillStyle style) : m_style(style) {}

    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const override
    {
        const QFontMetricsF metrics(font(state));
        return {metrics.horizontalAdvance(label.title) + 28, m_style.height};
    }

    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const ColorScheme scheme = state.env.scheme;
        const bool dark = scheme == ColorScheme::dark;
        QColor fill = NativeCreationStyle::ink(scheme);
        QColor ink = dark ? NativeCreationStyle::deepInk() : NativeCreationStyle::paper(scheme);
        if (!m_style.selected) {
            fill.setAlphaF(dark ? 0.14 : 0.07);
            ink = NativeCreationStyle::ink(scheme);
        }
        QPainterPath capsule;
        capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(capsule, fill);
        painter.setPen(ink);
        painter.setFont(font(state));
        painter.drawText(rect, Qt::AlignCenter, label.title);
    }

    double opacity(const NativeButtonState& state) const override
    {
        if (!state.env.enabled)
            return 0.45;
        return state.pressed ? 0.8 : 1;
    }

private:
    static QFont font(const NativeButtonState& state)
    {
        return NativeFonts::systemFont(12, QFont::DemiBold, NativeFontDesign::standard, state.env.locale);
    }

    NativeToolPillStyle m_style;
};

} // namespace

std::unique_ptr<NativeButtonBody> NativeToolPillStyle::body() const
{
    return std::make_unique<ToolPillBody>(*this);
}

} // namespace palvine
