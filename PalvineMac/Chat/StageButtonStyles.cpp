#include "PalvineMac/Chat/StageButtonStyles.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace palvine {

namespace {

constexpr double pressedScale = 0.97;

double scale(const NativeButtonState& state)
{
    return state.pressed && !state.env.reduceMotion ? pressedScale : 1;
}

// `rect` shrunk about its centre by the press scale.
QRectF scaled(const QRectF& rect, const NativeButtonState& state)
{
    const double factor = scale(state);
    const QSizeF size = rect.size() * factor;
    return {rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(), size.height()};
}

QRectF centredSquare(const QRectF& rect, double side)
{
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

QFont roleFont(NativeTextRole role, const NativeButtonState& state)
{
    return NativeTypography{role, false}.font(state.env);
}

// A symbol at the role's text size, centred in `rect`.
void paintSymbol(QPainter& painter, const QString& symbol, const QRectF& rect, NativeTextRole role,
                 const NativeButtonState& state, const QColor& color)
{
    const double side = QFontMetricsF(roleFont(role, state)).height() * 0.9 * scale(state);
    NativeSymbols::paint(painter, symbol, centredSquare(rect, side), color);
}

QPainterPath circle(const QRectF& rect, double side)
{
    QPainterPath path;
    path.addEllipse(centredSquare(rect, side));
    return path;
}

class BarBody final : public NativeButtonBody {
public:
    static constexpr double padding = 16;
    static constexpr double minimumHeight = 38;
    static constexpr double corner = 19;

    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const override
    {
        const QFontMetricsF metrics(roleFont(NativeTextRole::control, state));
        return {std::ceil(metrics.horizontalAdvance(label.title)) + 2 * padding,
                std::max(minimumHeight, std::ceil(metrics.height()))};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const QRectF face = scaled(rect, state);
        NativeGlassChrome{NativeGlassKind::media, corner * scale(state), false}.paint(painter, face, state.env);
        painter.save();
        painter.setFont(roleFont(NativeTextRole::control, state));
        painter.setPen(withOpacity(NativeCreationStyle::white(), state.env.enabled ? 1 : 0.5));
        const QRectF text = face.adjusted(padding, 0, -padding, 0);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(painter.font()).elidedText(label.title, Qt::ElideRight, text.width() + 1));
        painter.restore();
    }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath path;
        const double radius = std::min(rect.width(), rect.height()) / 2;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    double opacity(const NativeButtonState& state) const override { return state.pressed ? 0.8 : 1; }
};

class CircleBody final : public NativeButtonBody {
public:
    static constexpr double side = 28;

    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {side, side}; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const QRectF face = centredSquare(rect, side * scale(state));
        NativeGlassChrome{NativeGlassKind::media, face.width() / 2, false}.paint(painter, face, state.env);
        paintSymbol(painter, label.symbol, face, NativeTextRole::headline, state, NativeCreationStyle::white());
    }
    QPainterPath hitShape(const QRectF& rect) const override { return circle(rect, side); }
    double opacity(const NativeButtonState& state) const override { return state.pressed ? 0.7 : 1; }
};

class SendBody final : public NativeButtonBody {
public:
    static constexpr double side = 36;

    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {side, side}; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const bool enabled = state.env.enabled;
        const QRectF face = centredSquare(rect, side * scale(state));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? NativeCreationStyle::primaryFace()
                                 : withOpacity(NativeCreationStyle::white(), 0.14));
        painter.drawEllipse(face);
        painter.restore();
        paintSymbol(painter, label.symbol, face, NativeTextRole::headline, state,
                    withOpacity(NativeCreationStyle::white(), enabled ? 1 : 0.55));
    }
    QPainterPath hitShape(const QRectF& rect) const override { return circle(rect, side); }
    double opacity(const NativeButtonState&) const override { return 1; }
};

class ComposerIconBody final : public NativeButtonBody {
public:
    static constexpr double side = 26;

    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {side, side}; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const QRectF face = centredSquare(rect, side * scale(state));
        if (state.pressed) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(NativeCreationStyle::ink(state.env.scheme), 0.1));
            painter.drawEllipse(face);
            painter.restore();
        }
        paintSymbol(painter, label.symbol, face, NativeTextRole::headline, state,
                    NativeCreationStyle::secondaryInk(state.env.scheme));
    }
    QPainterPath hitShape(const QRectF& rect) const override { return circle(rect, side); }
    double opacity(const NativeButtonState&) const override { return 1; }
};

} // namespace

std::unique_ptr<NativeButtonBody> StageBarButtonStyle::body() const
{
    return std::make_unique<BarBody>();
}

std::unique_ptr<NativeButtonBody> StageCircleButtonStyle::body() const
{
    return std::make_unique<CircleBody>();
}

std::unique_ptr<NativeButtonBody> StageSendButtonStyle::body() const
{
    return std::make_unique<SendBody>();
}

std::unique_ptr<NativeButtonBody> ComposerIconButtonStyle::body() const
{
    return std::make_unique<ComposerIconBody>();
}

NativeGlassGroup::NativeGlassGroup(QWidget* content, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

} // namespace palvine
