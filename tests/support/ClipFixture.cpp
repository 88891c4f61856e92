#include "tests/support/ClipFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace palvine::testing {

ClipFixture::ClipFixture() = default;

bool ClipFixture::run(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QString::fromLatin1("ffmpeg"), QStringList{QString::fromLatin1("-loglevel"),
                                                            QString::fromLatin1("error"), QString::fromLatin1("-y")} +
                                                    arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << ffmpeg.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

ClipFixture::Clip ClipFixture::h264(const QString& name, const QString& colour, int width, int height, double seconds,
                                    int fps)
{
    const QString path = m_dir.filePath(name + QString::fromLatin1(".mp4"));
    const QString background =
        QString::fromLatin1("color=c=%1:s=%2x%3:d=%4:r=%5").arg(colour).arg(width).arg(height).arg(seconds).arg(fps);
    const QString square = QString::fromLatin1("color=c=white:s=%1x%1:r=%2").arg(squareSize).arg(fps);
    const QString overlay =
        QString::fromLatin1("[0][1]overlay=x='n*%1':y=%2:shortest=1").arg(stepPerFrame).arg((height - squareSize) / 2);
    run({QString::fromLatin1("-f"), QString::fromLatin1("lavfi"), QString::fromLatin1("-i"), background,
         QString::fromLatin1("-f"), QString::fromLatin1("lavfi"), QString::fromLatin1("-i"), square,
         QString::fromLatin1("-filter_complex"), overlay, QString::fromLatin1("-c:v"), QString::fromLatin1("libx264"),
         QString::fromLatin1("-pix_fmt"), QString::fromLatin1("yuv420p"), QString::fromLatin1("-g"),
         QString::number(fps), path});
    return {path, width, height, int(seconds * fps), fps};
}

ClipFixture::Clip ClipFixture::vp9Alpha(const QString& name, int width, int height, double seconds, int fps)
{
    const QString path = m_dir.filePath(name + QString::fromLatin1(".webm"));
    const QString background = QString::fromLatin1("color=c=black@0.0:s=%1x%2:d=%3:r=%4,format=yuva420p")
                                   .arg(width)
                                   .arg(height)
                                   .arg(seconds)
                                   .arg(fps);
    const QString square = QString::fromLatin1("color=c=white:s=%1x%1:r=%2,format=yuva420p").arg(squareSize).arg(fps);
    const QString overlay = QString::fromLatin1("[0][1]overlay=x='n*%1':y=%2:shortest=1,format=yuva420p")
                                .arg(stepPerFrame)
                                .arg((height - squareSize) / 2);
    run({QString::fromLatin1("-f"),
         QString::fromLatin1("lavfi"),
         QString::fromLatin1("-i"),
         background,
         QString::fromLatin1("-f"),
         QString::fromLatin1("lavfi"),
         QString::fromLatin1("-i"),
         square,
         QString::fromLatin1("-filter_complex"),
         overlay,
         QString::fromLatin1("-c:v"),
         QString::fromLatin1("libvpx-vp9"),
         QString::fromLatin1("-pix_fmt"),
         QString::fromLatin1("yuva420p"),
         QString::fromLatin1("-auto-alt-ref"),
         QString::fromLatin1("0"),
         QString::fromLatin1("-deadline"),
         QString::fromLatin1("realtime"),
         QString::fromLatin1("-cpu-used"),
         QString::fromLatin1("8"),
         path});
    return {path, width, height, int(seconds * fps), fps};
}

} // namespace palvine::testing
