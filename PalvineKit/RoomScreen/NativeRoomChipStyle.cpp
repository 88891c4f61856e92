#include "PalvineKit/RoomScreen/NativeRoomChipStyle.h"

#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace palvine {

namespace {

class ChipBody : public NativeButtonBody {
public:
    explicit ChipBody(bool selected) : m_selected(selected) {}

    static QFont font(const NativeButtonState& s)
    {
        return NativeFonts::systemFont(NativeTypography::scaledMetric(13, s.env.typeSize), QFont::DemiBold,
                                       NativeFontDesign::standard, s.env.locale);
    }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QFontMetricsF metrics(font(s));
        return {std::ceil(metrics.horizontalAdvance(label.title)) + 22, std::max(28.0, std::ceil(metrics.height()))};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        painter.setRenderHint(QPainter::Antialiasing);
        const double corner = rect.height() / 2;
        NativeShapes::fill(painter, rect, corner,
                           m_selected ? NativeCreationStyle::background(NativeCreationStyle::ToolTint::focus, scheme)
                                      : NativeCreationStyle::card(scheme));
        NativeShapes::strokeInside(painter, rect, corner,
                                   m_selected ? NativeCreationStyle::coralDeep(scheme)
                                              : NativeCreationStyle::hairline(scheme),
                                   m_selected ? 1.5 : 1);
        const QFont labelFont = font(s);
        painter.setFont(labelFont);
        painter.setPen(m_selected ? NativeCreationStyle::warmRed(scheme) : NativeCreationStyle::ink(scheme));
        const QRectF text = rect.adjusted(11, 0, -11, 0);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(labelFont).elidedText(label.title, Qt::ElideRight, text.width() + 1));
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, rect.height() / 2); }
    double opacity(const NativeButtonState& s) const override
    {
        if (!s.env.enabled)
            return 0.55;
        return s.pressed ? 0.8 : 1;
    }

private:
    bool m_selected;
};

} // namespace

std::unique_ptr<NativeButtonBody> NativeRoomChipStyle::body() const
{
    return std::make_unique<ChipBody>(selected);
}

} // namespace palvine
