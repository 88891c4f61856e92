#pragma once

#include "PalvineKit/ViewKit/NativeButtonBody.h"

#include <memory>

namespace palvine {

// A button look with the provider's mark before its title: the mark, 10 points, then the title,
// centred together on the look it wraps.
class ProviderMarkButtonBody : public NativeButtonBody {
public:
    explicit ProviderMarkButtonBody(std::unique_ptr<NativeButtonBody> inner);

    QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const override;
    bool fillsWidth() const override { return m_inner->fillsWidth(); }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override;
    QPainterPath hitShape(const QRectF& rect) const override { return m_inner->hitShape(rect); }
    double opacity(const NativeButtonState& state) const override { return m_inner->opacity(state); }

    static constexpr double spacing = 10;

private:
    std::unique_ptr<NativeButtonBody> m_inner;
};

} // namespace palvine
