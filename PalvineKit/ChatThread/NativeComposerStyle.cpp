#include "PalvineKit/ChatThread/NativeComposerStyle.h"

#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"

#include <QPainter>

namespace palvine {

namespace {

constexpr double focusedOpacity = 0.55;
constexpr double focusedBorder = 1.0;
constexpr double restingBorder = 0.5;
constexpr double lightShadowOpacity = 0.04;
constexpr double shadowBlur = 6;
constexpr double shadowDrop = 2;
constexpr double sendSide = 36;
constexpr double sendDrop = 3;
constexpr double sendSymbol = 18;
constexpr double pressedFace = 0.82;
constexpr double pressedScale = 0.94;
constexpr double disabledLabel = 0.6;

class SendBody : public NativeButtonBody {
public:
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override
    {
        return {sendSide, sendSide + sendDrop};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const bool enabled = state.env.enabled;
        const double side = sendSide * (state.pressed && !state.env.reduceMotion ? pressedScale : 1);
        const QRectF face(rect.center().x() - side / 2, rect.top() + (sendSide - side) / 2, side, side);
        painter.setPen(Qt::NoPen);
        if (enabled) {
            painter.setBrush(NativeCreationStyle::primaryLedge());
            painter.drawEllipse(face.translated(0, sendDrop));
            painter.setBrush(withOpacity(NativeCreationStyle::primaryFace(), state.pressed ? pressedFace : 1));
        } else {
            painter.setBrush(NativeCreationStyle::softFill(state.env.scheme));
        }
        painter.drawEllipse(face);
        const QColor ink = enabled ? NativeCreationStyle::white()
                                   : withOpacity(NativeCreationStyle::secondaryInk(state.env.scheme), disabledLabel);
        const double symbol = sendSymbol * side / sendSide;
        NativeSymbols::paint(painter, label.symbol,
                             QRectF(face.center().x() - symbol / 2, face.center().y() - symbol / 2, symbol, symbol),
                             ink);
    }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath shape;
        shape.addEllipse(QRectF(rect.center().x() - sendSide / 2, rect.top(), sendSide, sendSide));
        return shape;
    }
    double opacity(const NativeButtonState&) const override { return 1; }
};

} // namespace

void NativeComposerField::paint(QPainter& painter, const QRectF& rect, ColorScheme scheme) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scheme == ColorScheme::light)
        NativeShapes::shadow(painter, rect, corner, withOpacity(NativeCreationStyle::shadowInk(), lightShadowOpacity),
                             shadowBlur, shadowDrop);
    NativeShapes::fill(painter, rect, corner, NativeCreationStyle::card(scheme));
    if (focused)
        NativeShapes::strokeInside(painter, rect, corner,
                                   withOpacity(NativeCreationStyle::warmRed(scheme), focusedOpacity), focusedBorder);
    else
        NativeShapes::strokeInside(painter, rect, corner, NativeCreationStyle::hairline(scheme), restingBorder);
    painter.restore();
}

std::unique_ptr<NativeButtonBody> NativeSendButtonStyle::body() const
{
    return std::make_unique<SendBody>();
}

void applyChipToggleStyle(NativeButton* button)
{
    button->setCheckable(true);
    button->setStyle(NativeChipStyle{button->isChecked(), std::nullopt, false});
    QObject::connect(button, &NativeButton::toggled, button,
                     [button](bool on) { button->setStyle(NativeChipStyle{on, std::nullopt, false}); });
}

} // namespace palvine
