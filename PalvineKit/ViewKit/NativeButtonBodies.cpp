#include "PalvineKit/ViewKit/NativeButtonBody.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace palvine {

QPainterPath NativeButtonBody::hitShape(const QRectF& rect) const
{
    return NativeShapes::shape(rect, std::nullopt);
}

double NativeButtonBody::opacity(const NativeButtonState& state) const
{
    return state.pressed ? 0.8 : 1;
}

namespace {

constexpr double symbolGap = 6;

// The label's natural size in `font`.
QSizeF labelSize(const NativeButtonLabel& label, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double width = metrics.horizontalAdvance(label.title);
    if (!label.symbol.isEmpty())
        width += metrics.height() * 0.9 + (label.title.isEmpty() ? 0 : symbolGap);
    return {std::ceil(width), std::ceil(metrics.height())};
}

// Draws symbol and title in `rect`, centred or leading-aligned.
void paintLabel(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label, const QFont& font,
                const QColor& color, bool leading)
{
    const QSizeF natural = labelSize(label, font);
    double x = leading ? rect.left() : rect.center().x() - natural.width() / 2;
    const QFontMetricsF metrics(font);
    if (!label.symbol.isEmpty()) {
        const double side = metrics.height() * 0.9;
        NativeSymbols::paint(painter, label.symbol, QRectF(x, rect.center().y() - side / 2, side, side), color);
        x += side + symbolGap;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QRectF textRect(x, rect.top(), std::max(0.0, rect.right() - x), rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(label.title, Qt::ElideRight, textRect.width() + 1));
    painter.restore();
}

void paintFocus(QPainter& painter, const QRectF& rect, std::optional<double> corner, const NativeButtonState& state)
{
    if (state.focused)
        NativeShapes::strokeInside(painter, rect.adjusted(-3, -3, 3, 3),
                                   corner ? std::optional(*corner + 3) : std::nullopt,
                                   NativeCreationStyle::warmRed(state.env.scheme), 2);
}

QFont roleFont(NativeTextRole role, QFont::Weight weight, const NativeButtonState& state)
{
    return NativeTypography{role, false, std::nullopt, weight}.font(state.env);
}

// The primary button and its media variant share one construction.
class PrimaryBody : public NativeButtonBody {
public:
    PrimaryBody(PrimaryButtonStyle style, bool media) : m_style(style), m_media(media) {}

    bool active(const NativeButtonState& s) const { return m_media ? s.env.enabled : s.env.enabled || m_style.isBusy; }
    bool sunk(const NativeButtonState& s) const
    {
        return m_media ? s.pressed : active(s) && (s.pressed || m_style.isBusy);
    }
    QFont font(const NativeButtonState& s) const
    {
        return roleFont(m_media ? NativeTextRole::body : NativeTextRole::headline, QFont::Bold, s);
    }
    QSizeF padding() const { return m_media ? QSizeF(18, 10) : QSizeF(22, 12); }
    double minimumHeight() const { return m_media ? 40 : 44; }

    bool fillsWidth() const override { return !m_media && m_style.fullWidth; }

    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = labelSize(label, font(s));
        const double faceHeight = std::max(minimumHeight(), text.height() + 2 * padding().height());
        return {text.width() + 2 * padding().width(), faceHeight + (active(s) ? 3 : 0)};
    }

    double opacity(const NativeButtonState& s) const override { return sunk(s) ? 0.88 : 1; }

    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const bool isActive = active(s);
        const QRectF frame = rect.adjusted(0, 0, 0, isActive ? -3 : 0);
        const ColorScheme scheme = s.env.scheme;
        QColor face, text, ledge;
        if (m_media) {
            face = withOpacity(s.env.increasedContrast ? NativeCreationStyle::primaryFace()
                                                       : NativeCreationStyle::coral(ColorScheme::light),
                               s.env.enabled ? 1 : 0.3);
            text = withOpacity(NativeCreationStyle::white(), s.env.enabled ? 1 : 0.5);
            ledge = NativeCreationStyle::primaryFace();
        } else if (isActive) {
            face = NativeCreationStyle::primaryFace();
            text = NativeCreationStyle::white();
            ledge = NativeCreationStyle::primaryLedge();
        } else {
            face =
                scheme == ColorScheme::dark ? NativeCreationStyle::card(scheme) : NativeCreationStyle::canvas(scheme);
            text = withOpacity(NativeCreationStyle::mutedInk(scheme), 0.7);
        }
        if (isActive)
            NativeShapes::fill(painter, frame.translated(0, 3), std::nullopt, ledge);
        const QRectF moved = frame.translated(0, sunk(s) && !s.env.reduceMotion ? 2 : 0);
        NativeShapes::fill(painter, moved, std::nullopt, face);
        paintLabel(painter, moved.adjusted(padding().width(), 0, -padding().width(), 0), label, font(s), text, false);
        paintFocus(painter, frame, std::nullopt, s);
    }

private:
    PrimaryButtonStyle m_style;
    bool m_media;
};

class SecondaryBody : public NativeButtonBody {
public:
    explicit SecondaryBody(NativeSecondaryActionStyle style) : m_style(style) {}
    QFont font(const NativeButtonState& s) const { return roleFont(NativeTextRole::body, QFont::DemiBold, s); }
    bool fillsWidth() const override { return m_style.fullWidth; }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = labelSize(label, font(s));
        return {text.width() + 36, std::max(40.0, text.height() + 20)};
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, m_style.corner); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        const QColor text = !s.env.enabled     ? withOpacity(NativeCreationStyle::mutedInk(scheme), 0.7)
                            : m_style.selected ? NativeCreationStyle::warmRed(scheme)
                                               : NativeCreationStyle::ink(scheme);
        painter.save();
        painter.setClipPath(NativeShapes::shape(rect, m_style.corner));
        NativeShapes::fill(painter, rect, m_style.corner,
                           m_style.selected ? NativeCreationStyle::roseFill(scheme)
                                            : NativeCreationStyle::softFill(scheme));
        paintLabel(painter, rect.adjusted(18, 0, -18, 0), label, font(s), text, false);
        if (m_style.selected)
            NativeShapes::strokeInside(painter, rect, m_style.corner, NativeCreationStyle::coralDeep(scheme), 1.5);
        painter.restore();
        paintFocus(painter, rect, m_style.corner, s);
    }

private:
    NativeSecondaryActionStyle m_style;
};

class TertiaryBody : public NativeButtonBody {
public:
    explicit TertiaryBody(bool destructive) : m_destructive(destructive) {}
    QFont font(const NativeButtonState& s) const { return roleFont(NativeTextRole::headline, QFont::DemiBold, s); }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = labelSize(label, font(s));
        return {text.width() + 16, std::max(32.0, text.height() + 8)};
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, 28); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        const QColor text = !s.env.enabled  ? withOpacity(NativeCreationStyle::mutedInk(scheme), 0.7)
                            : m_destructive ? NativeCreationStyle::rust(scheme)
                                            : NativeCreationStyle::warmRed(scheme);
        paintLabel(painter, rect.adjusted(8, 0, -8, 0), label, font(s), text, false);
        paintFocus(painter, rect, 28, s);
    }

private:
    bool m_destructive;
};

class NavigationBody : public NativeButtonBody {
public:
    explicit NavigationBody(bool selected) : m_selected(selected) {}
    QFont font(const NativeButtonState& s) const { return roleFont(NativeTextRole::body, QFont::Normal, s); }
    bool fillsWidth() const override { return true; }
    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& s) const override
    {
        const QSizeF text = labelSize(label, font(s));
        return {text.width() + 24, std::max(44.0, text.height() + 24)};
    }
    QPainterPath hitShape(const QRectF& rect) const override { return NativeShapes::shape(rect, 12); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        const ColorScheme scheme = s.env.scheme;
        const QColor primary = NativeCreationStyle::ink(scheme);
        if (m_selected)
            NativeShapes::fill(painter, rect, 12, NativeCreationStyle::blush(scheme));
        else if (s.pressed)
            NativeShapes::fill(painter, rect, 12, withOpacity(primary, 0.07));
        paintLabel(painter, rect.adjusted(12, 0, -12, 0), label, font(s),
                   m_selected ? NativeCreationStyle::warmRed(scheme) : primary, true);
        if (m_selected)
            NativeShapes::strokeInside(painter, rect, 12,
                                       s.env.increasedContrast ? primary : NativeCreationStyle::coralDeep(scheme),
                                       s.env.hairline());
        paintFocus(painter, rect, 12, s);
    }

private:
    bool m_selected;
};

class HeaderBody : public NativeButtonBody {
public:
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override { return {44, 44}; }
    double opacity(const NativeButtonState& s) const override { return s.pressed ? 0.7 : 1; }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& s) const override
    {
        // The 44-point frame leaves no room for the glass shadow.
        const NativeGlassChrome glass{NativeGlassKind::frost, 22, false};
        const QRectF circle(rect.center().x() - 22, rect.center().y() - 22, 44, 44);
        glass.paint(painter, circle, s.env);
        // Icon only: the title stays the accessible name.
        NativeSymbols::paint(painter, label.symbol, QRectF(circle.center().x() - 9, circle.center().y() - 9, 18, 18),
                             NativeCreationStyle::ink(glass.contentScheme(s.env)));
        paintFocus(painter, circle, 22, s);
    }
};

} // namespace

std::unique_ptr<NativeButtonBody> PrimaryButtonStyle::body() const
{
    return std::make_unique<PrimaryBody>(*this, false);
}
std::unique_ptr<NativeButtonBody> NativeMediaPrimaryButtonStyle::body() const
{
    return std::make_unique<PrimaryBody>(PrimaryButtonStyle{}, true);
}
std::unique_ptr<NativeButtonBody> NativeSecondaryActionStyle::body() const
{
    return std::make_unique<SecondaryBody>(*this);
}
std::unique_ptr<NativeButtonBody> NativeSecondaryButtonStyle::body() const
{
    return std::make_unique<SecondaryBody>(NativeSecondaryActionStyle{false, on, corner});
}
std::unique_ptr<NativeButtonBody> NativeTertiaryButtonStyle::body() const
{
    return std::make_unique<TertiaryBody>(destructive);
}
std::unique_ptr<NativeButtonBody> NativeQuietButtonStyle::body() const
{
    return std::make_unique<TertiaryBody>(false);
}
std::unique_ptr<NativeButtonBody> NativeNavigationButtonStyle::body() const
{
    return std::make_unique<NavigationBody>(selected);
}
std::unique_ptr<NativeButtonBody> NativeHeaderButtonStyle::body() const
{
    return std::make_unique<HeaderBody>();
}

} // namespace palvine
