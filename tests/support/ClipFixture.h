#pragma once

#include <QString>
#include <QTemporaryDir>

namespace palvine::testing {

// Short clips made with ffmpeg in a temporary folder: a coloured background with a white square
// that moves right by a fixed step per frame, so a test can tell frames apart by the square's place.
class ClipFixture {
public:
    struct Clip {
        QString path;
        int width = 0;
        int height = 0;
        int frames = 0;
        int fps = 0;
    };

    ClipFixture();

    // H.264 in MP4, opaque.
    Clip h264(const QString& name, const QString& colour, int width = 320, int height = 180, double seconds = 1.0,
              int fps = 30);
    // VP9 with an alpha channel in WebM: the background is fully transparent, the square opaque.
    Clip vp9Alpha(const QString& name, int width = 160, int height = 160, double seconds = 1.0, int fps = 30);

    // Pixels the square moves per frame.
    static constexpr int stepPerFrame = 4;
    static constexpr int squareSize = 40;

    QString folder() const { return m_dir.path(); }

private:
    bool run(const QStringList& arguments);
    QTemporaryDir m_dir;
};

} // namespace palvine::testing
