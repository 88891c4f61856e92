#pragma once

#include <QByteArray>
#include <QImage>

namespace palvine {

// Re-encodes a picked picture for upload: decoded within a pixel budget, scaled to at most 2048
// pixels on its longest side, written as JPEG at quality 88. Pure; runs off the main thread.
struct NativePhotoPreparation {
    NativePhotoPreparation() = delete;

    static constexpr qint64 largestInput = 20971520;
    static constexpr int longestSide = 2048;
    static constexpr int quality = 88;

    // Throws PalvineError::oversizedStream for empty or too large data and invalidResponse for data
    // that is no picture or cannot be encoded.
    static QByteArray prepareForUpload(const QByteArray& data);
    // A picture of at most `longest` pixels on its longest side; null when the data is no picture.
    static QImage thumbnail(const QByteArray& data, int longest);
};

} // namespace palvine
