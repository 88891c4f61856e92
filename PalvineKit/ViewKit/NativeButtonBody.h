#pragma once

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace palvine {

// What a button shows: a title (also its accessible name) and an optional leading symbol.
struct NativeButtonLabel {
    QString title;
    QString symbol;
};

// The state a body draws from.
struct NativeButtonState {
    bool pressed = false;
    bool focused = false; // keyboard focus
    NativeEnvironmentValues env;
};

// The drawing of one button look. The one button (NativeButton) hosts a body; styles make bodies.
class NativeButtonBody {
public:
    virtual ~NativeButtonBody() = default;
    virtual QSizeF sizeHint(const NativeButtonLabel& label, const NativeButtonState& state) const = 0;
    // True when the button stretches across the width it is given.
    virtual bool fillsWidth() const { return false; }
    virtual void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
                       const NativeButtonState& state) const = 0;
    // The clickable shape inside `rect`.
    virtual QPainterPath hitShape(const QRectF& rect) const;
    // The opacity of the whole button in `state`.
    virtual double opacity(const NativeButtonState& state) const;
};

// The kit's button styles; each makes the body its Part describes.
struct PrimaryButtonStyle {
    bool fullWidth = false;
    bool isBusy = false;
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeMediaPrimaryButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeSecondaryActionStyle {
    bool fullWidth = false;
    bool selected = false;
    std::optional<double> corner;
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeSecondaryButtonStyle {
    bool on = false;
    std::optional<double> corner;
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeTertiaryButtonStyle {
    bool destructive = false;
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeQuietButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeNavigationButtonStyle {
    bool selected = false;
    std::unique_ptr<NativeButtonBody> body() const;
};
struct NativeHeaderButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

} // namespace palvine
