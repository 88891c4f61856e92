#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <QUrl>

#include "Platform/Async/CancellationToken.h"
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace palvine {

class JSONValue;
class PalvineClient;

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

    // Skill posters, found through the shared poster cache (NativeSkillThumbnail.cpp).
    using Frame = std::function<QCoro::Task<QImage>(QUrl, QSizeF)>;

    static std::optional<QString> poster(const JSONValue& skill);
    static QStringList sources(const JSONValue& skill);
    // The poster when it can be had, else the middle frame of the first clip that yields one.
    // Throws PalvineError::invalidResponse when no source is left, CancellationError when cancelled.
    static QCoro::Task<QImage> image(PalvineClient* client, QString companionID, JSONValue skill, QSize size,
                                     Frame frame, CancellationToken token = {});
    static QCoro::Task<QImage> posterImage(PalvineClient* client, QString companionID, QString path, QSize size);
    static QCoro::Task<QImage> frameImage(PalvineClient* client, QString companionID, QString path, QSize size,
                                          Frame frame);
};

} // namespace palvine
