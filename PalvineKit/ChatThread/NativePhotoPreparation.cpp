#include "PalvineKit/ChatThread/NativePhotoPreparation.h"

#include "PalvineModels/Core/PalvineError.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace palvine {

namespace {

// Pictures past this many megapixels are refused from their header, before decoding.
constexpr qint64 largestPixels = 100'000'000;

QImage decode(const QByteArray& data, int longest)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() > largestPixels)
        return {};
    if (std::max(size.width(), size.height()) > longest)
        reader.setScaledSize(size.scaled(longest, longest, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

QByteArray NativePhotoPreparation::prepareForUpload(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > largestInput)
        throw PalvineError::oversizedStream();
    const QImage image = decode(data, longestSide);
    if (image.isNull())
        throw PalvineError::invalidResponse();
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        throw PalvineError::invalidResponse();
    return jpeg;
}

QImage NativePhotoPreparation::thumbnail(const QByteArray& data, int longest)
{
    return decode(data, longest);
}

} // namespace palvine
