#pragma once

#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeTextRole.h"

#include <QColor>
#include <functional>
#include <memory>

namespace palvine {

// The chat's plain buttons: a title (and optional symbol) in a text role, no surface, its colour from
// the palette (warm red unless given), faded when disabled; the hit area is at least `minHeight` tall.
struct NativeChatTextButtonStyle {
    NativeTextRole role = NativeTextRole::footnote;
    QFont::Weight weight = QFont::DemiBold;
    std::function<QColor(ColorScheme)> color;
    double minHeight = 44;
    std::unique_ptr<NativeButtonBody> body() const;
};

} // namespace palvine
