#pragma once

#include "PalvineMedia/Player/SlotPlayer.h"

#include <QPointer>
#include <QWidget>

namespace palvine {

class NativeButton;
class NativeText;
class NativeVideoScrubber;

// The look of the video player's controls.
struct NativeVideoPlayerStyle {
    double barHeight = 36;
    double barPadding = 8;
    double spacing = 8;
    double trackHeight = 4;
    double knobSize = 12;
    double timePoints = 11;
    double stepSeconds = 5;
};

// A video of a slot player with its controls: the frame fitted into the view above a bar with play
// and pause, a scrubber and the time. Space plays or pauses; Left and Right step five seconds. The
// player is not owned; without one the view shows an empty frame and disabled controls.
class NativeVideoPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit NativeVideoPlayerView(QWidget* parent = nullptr);

    void setPlayer(SlotPlayer* player);
    SlotPlayer* player() const { return m_player; }
    // Where the frame is painted: the picture fitted into the area above the bar.
    QRectF videoRect() const;
    // "m:ss" of a time in seconds; "--:--" when unknown.
    static QString clockText(double seconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void togglePlaying();
    void step(double seconds);
    void refresh();

    NativeVideoPlayerStyle m_style;
    QPointer<SlotPlayer> m_player;
    QList<QMetaObject::Connection> m_playerConnections;
    NativeButton* m_playPause;
    NativeVideoScrubber* m_scrubber;
    NativeText* m_time;
    QWidget* m_bar;
};

} // namespace palvine
