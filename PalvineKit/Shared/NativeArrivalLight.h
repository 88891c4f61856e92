#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace palvine {

class Clock;

// What the arrival light draws: where the companion stands and how bright the light is.
struct NativeArrivalLightOptions {
    double aspect = 1;   // width over height of the companion's video picture
    double focalX = 0.5; // the picture's horizontal focus in the stage, 0 to 1
    double standX = 0.5; // where the companion stands in the filled picture, 0 to 1
    bool night = false;
    bool memorial = false; // subdued and slower; wins over `night` for strength and motes
};

// One frame of the light: the glow's ellipse and the motes, in the canvas's coordinates.
struct NativeArrivalLightFrame {
    struct Mote {
        QPointF origin; // top-left of the mote's square
        double diameter = 0;
        double opacity = 0;
    };
    double standX = 0; // the companion's standing x in the canvas
    double glowWidth = 0;
    double glowHeight = 0;
    double glowCentreY = 0;
    double glowOpacity = 0;
    QColor colour;
    QList<Mote> motes;
};

// A soft, pulsing column of warm light behind the companion while it arrives, with motes rising
// through it. Redraws up to 30 times a second; stands still when motion is reduced.
class NativeArrivalLight : public QWidget {
    Q_OBJECT
public:
    static constexpr int moteCount = 28;

    explicit NativeArrivalLight(NativeArrivalLightOptions options, QWidget* parent = nullptr,
                                std::shared_ptr<Clock> clock = {});

    // The frame for a canvas of `size` at `seconds` since 2001-01-01 00:00 UTC.
    static NativeArrivalLightFrame frame(const NativeArrivalLightOptions& options, QSizeF size, double seconds);
    static void paint(QPainter& painter, const NativeArrivalLightFrame& frame);

    // The time the next paint draws, in seconds since 2001-01-01 00:00 UTC.
    double now() const;
    // Whether the light redraws on its own: while shown and motion is not reduced.
    bool isTicking() const { return m_tick.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTicking();

    NativeArrivalLightOptions m_options;
    std::shared_ptr<Clock> m_clock;
    QTimer m_tick;
};

} // namespace palvine
