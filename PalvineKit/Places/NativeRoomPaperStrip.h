#pragma once

#include <QWidget>

namespace palvine {

// The opaque paper backdrop of bars and pinned headers, with a one-pixel hairline along one edge.
class NativeRoomPaperStrip : public QWidget {
    Q_OBJECT
public:
    enum class Edge { top, bottom };
    explicit NativeRoomPaperStrip(Edge edge, QWidget* parent = nullptr);

    // The hairline's rectangle within `bounds` for a display scale.
    static QRectF hairline(const QRectF& bounds, Edge edge, double displayScale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Edge m_edge;
};

} // namespace palvine
