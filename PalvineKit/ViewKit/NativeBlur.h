#pragma once

#include <QImage>

namespace palvine {

// A copy of `image` blurred by `radius` (in the image's pixels), made without a widget so that views
// under another graphics effect can still show a soft picture.
QImage nativeBlurredImage(const QImage& image, double radius);

} // namespace palvine
