#pragma once

#include <QWidget>

namespace palvine {

// The rock-paper-scissors card's picture: three hands drawn from shapes (rock, paper, scissors),
// bottom-aligned and centred in the space given. Decoration only.
class NativeMacRPSCover : public QWidget {
    Q_OBJECT
public:
    static constexpr double handWidth = 42;
    static constexpr double handHeight = 71; // 40-point finger band and 36-point palm overlapping by 5
    static constexpr double handSpacing = 18;

    explicit NativeMacRPSCover(QWidget* parent = nullptr);

    static QColor skin();
    // Draws one hand of `fingers` fingers (0, 2 or 4) with its bottom-left corner at `bottomLeft`.
    static void paintHand(QPainter& painter, QPointF bottomLeft, int fingers, const QColor& gold);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace palvine
