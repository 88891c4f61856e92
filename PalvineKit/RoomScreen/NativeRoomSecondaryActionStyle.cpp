#include "PalvineKit/RoomScreen/NativeRoomSecondaryActionStyle.h"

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

class SecondaryActionBody : public NativeButtonBody {
public:
    static QFont font(const NativeButtonState& s)
    {
        return NativeFonts::systemFont(NativeTypography::scaledMetric(14, s.env.typeSize), QFont::DemiBold,
                                       NativeFontDesign::standard, s.env.locale);
    }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QFontMetricsF metrics(font(s));
        return {std::ceil(metrics.horizontalAdvance(label.title)) + 32,
                std::max(38.0, std::ceil(metrics.height()) + 18)};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        painter.setRenderHint(QPainter::Antialiasing);
        const double corner = rect.height() / 2;
        NativeShapes::fill(painter, rect, corner, NativeCreationStyle::card(scheme));
        NativeShapes::strokeInside(painter, rect, corner, NativeCreationStyle::hairline(scheme), 1);
        const QFont labelFont = font(s);
        painter.setFont(labelFont);
        painter.setPen(NativeCreationStyle::ink(scheme));
        const QRectF text = rect.adjusted(16, 0, -16, 0);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(labelFont).elidedText(label.title, Qt::ElideRight, text.width() + 1));
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, rect.height() / 2); }
    double opacity(const NativeButtonState& s) const override
    {
        if (!s.env.enabled)
            return 0.45;
        return s.pressed ? 0.8 : 1;
    }
};

} // namespace

std::unique_ptr<NativeButtonBody> NativeRoomSecondaryActionStyle::body() const
{
    return std::make_unique<SecondaryActionBody>();
}

} // namespace palvine
