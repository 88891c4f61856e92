#include "PalvineMac/SignIn/ProviderMarkButtonBody.h"

#include "PalvineMac/SignIn/NativeGoogleMark.h"

#include <QPainter>

namespace palvine {

namespace {

constexpr double markRow = NativeGoogleMark::side + ProviderMarkButtonBody::spacing;

} // namespace

ProviderMarkButtonBody::ProviderMarkButtonBody(std::unique_ptr<NativeButtonBody> inner) : m_inner(std::move(inner)) {}

QSizeF ProviderMarkButtonBody::sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const
{
    const QSizeF inner = m_inner->sizeHint(label, state);
    return {inner.width() + markRow, std::max<double>(inner.height(), NativeGoogleMark::side)};
}

void ProviderMarkButtonBody::paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
                                   const NativeButtonState& state) const
{
    // The wrapped look draws its background and focus ring, then, shifted inside its own opaque
    // shape, the title; the mark takes the space freed before it.
    m_inner->paint(painter, rect, {QString(), QString()}, state);
    NativeButtonState plain = state;
    plain.focused = false;
    painter.save();
    painter.setClipPath(m_inner->hitShape(rect));
    painter.translate(markRow / 2, 0);
    m_inner->paint(painter, rect, label, plain);
    painter.restore();

    const double titleWidth =
        m_inner->sizeHint(label, state).width() - m_inner->sizeHint({QString(), label.symbol}, state).width();
    const double left = rect.center().x() - (titleWidth + markRow) / 2;
    const double side = NativeGoogleMark::side;
    NativeGoogleMark::paint(painter, QRectF(left, rect.center().y() - side / 2, side, side));
}

} // namespace palvine
