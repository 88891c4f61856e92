#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace palvine {

// Bounded thumbnails of encoded images. Refusals throw PalvineError::invalidResponse.
struct NativeThumbnail {
    NativeThumbnail() = delete;

    static constexpr int maximumPixelSize = 4096;
    static constexpr qsizetype maximumDataSize = 16 * 1024 * 1024;
    // Images larger than this many pixels are refused before any decoding (decompression bombs).
    static constexpr qint64 pixelBudget = 100'000'000;

    // Decodes off the calling thread; EXIF orientation applied, the longer side at most maxPixelSize.
    static QCoro::Task<QImage> decodeThumbnail(QByteArray data, int maxPixelSize);
    // The same work on the calling thread.
    static QImage decodeThumbnailNow(const QByteArray& data, int maxPixelSize);
};

// The middle frame of a local video file.
struct NativeSkillThumbnail {
    NativeSkillThumbnail() = delete;

    // The frame nearest half the duration (time 0 when the duration is unknown), upright, within
    // maxSize. Throws PalvineError::invalidResponse when the file cannot be read.
    static QCoro::Task<QImage> videoFrame(QUrl url, QSizeF maxSize);
    static QImage videoFrameNow(const QUrl& url, QSizeF maxSize);
};

} // namespace palvine
