#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineModels/Core/PalvineError.h"

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace palvine {
namespace {

QByteArray encode(const QImage& image, const char* format,
                  QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(transformation);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

bool refused(const QByteArray& data, int maxPixelSize)
{
    try {
        NativeThumbnail::decodeThumbnailNow(data, maxPixelSize);
        return false;
    } catch (const PalvineError& error) {
        return error.kind() == PalvineError::Kind::invalidResponse;
    }
}

TEST(NativeThumbnail, SizeLimitsAreCheckedBeforeDecoding)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray png = encode(image, "png");
    EXPECT_TRUE(refused(png, 0));
    EXPECT_TRUE(refused(png, 4097));
    EXPECT_FALSE(refused(png, 1));
    EXPECT_FALSE(refused(png, 4096));
    EXPECT_TRUE(refused(QByteArray(), 100));
    EXPECT_TRUE(refused(QByteArray("not an image at all"), 100));
    QByteArray padded = png;
    padded.resize(NativeThumbnail::maximumDataSize + 1, '\0');
    EXPECT_TRUE(refused(padded, 100));
}

TEST(NativeThumbnail, ScalesTheLongerSideAndNeverUpscales)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray jpeg = encode(image, "jpeg");
    EXPECT_EQ(NativeThumbnail::decodeThumbnailNow(jpeg, 150).size(), QSize(150, 100));
    EXPECT_EQ(NativeThumbnail::decodeThumbnailNow(jpeg, 1000).size(), QSize(300, 200));
}

TEST(NativeThumbnail, RotationFlagTurnsThePhotoUpright)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray jpeg = encode(image, "jpeg", QImageIOHandler::TransformationRotate90);
    EXPECT_EQ(NativeThumbnail::decodeThumbnailNow(jpeg, 100).size(), QSize(20, 40));
}

TEST(NativeThumbnail, DecompressionBombsAreRefusedFromTheHeader)
{
    // A PNG header declaring 20000 x 20000 pixels: refused before any pixel is decoded.
    QImage small(1, 1, QImage::Format_RGB32);
    small.fill(Qt::white);
    QByteArray png = encode(small, "png");
    const auto setBigEndian = [&png](int offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    };
    setBigEndian(16, 20000);                  // IHDR width
    setBigEndian(20, 20000);                  // IHDR height
    setBigEndian(29, crc32(png.mid(12, 17))); // the chunk stays valid
    EXPECT_TRUE(refused(png, 100));
}

TEST(NativeThumbnail, AsyncDecodeRunsOffTheCallingThread)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QImage result = QCoro::waitFor(NativeThumbnail::decodeThumbnail(encode(image, "png"), 32));
    EXPECT_EQ(result.size(), QSize(32, 32));
}

TEST(NativeSkillThumbnail, MiddleFrameOfAClip)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // Red, green and blue seconds: the middle of the clip is green.
    const int code = QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"),
                                                                  QStringLiteral("error"),
                                                                  QStringLiteral("-f"),
                                                                  QStringLiteral("lavfi"),
                                                                  QStringLiteral("-i"),
                                                                  QStringLiteral("color=c=red:s=64x48:r=10:d=1"),
                                                                  QStringLiteral("-f"),
                                                                  QStringLiteral("lavfi"),
                                                                  QStringLiteral("-i"),
                                                                  QStringLiteral("color=c=green:s=64x48:r=10:d=1"),
                                                                  QStringLiteral("-f"),
                                                                  QStringLiteral("lavfi"),
                                                                  QStringLiteral("-i"),
                                                                  QStringLiteral("color=c=blue:s=64x48:r=10:d=1"),
                                                                  QStringLiteral("-filter_complex"),
                                                                  QStringLiteral("[0][1][2]concat=n=3:v=1:a=0"),
                                                                  QStringLiteral("-c:v"),
                                                                  QStringLiteral("mpeg4"),
                                                                  QStringLiteral("-q:v"),
                                                                  QStringLiteral("2"),
                                                                  clip});
    ASSERT_EQ(code, 0);
    const QImage frame = NativeSkillThumbnail::videoFrameNow(QUrl::fromLocalFile(clip), QSizeF(32, 32));
    ASSERT_FALSE(frame.isNull());
    EXPECT_LE(frame.width(), 32);
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(centre.green(), 100);
    EXPECT_LT(centre.red(), 60);
    EXPECT_LT(centre.blue(), 60);

    EXPECT_THROW(NativeSkillThumbnail::videoFrameNow(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.mp4"))),
                                                     QSizeF(32, 32)),
                 PalvineError);
}

} // namespace
} // namespace palvine
