#pragma once

#include "PalvineModels/TimeYear/TouchSample.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

// The surface over the filmed companion that turns a press, with its drag, into touch samples in unit
// coordinates of the picture (0 to 1 from its top left). A finished press is handed to `submit` with
// its samples, the point where it ended and a fresh press identifier. Presses are taken only while
// `enabled` says so; otherwise the surface lets nothing through.
class RoomTouchLayer : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<void(QList<TouchSample> samples, QPointF point, QString pressID)>;

    RoomTouchLayer(std::function<bool()> enabled, Submit submit, QWidget* parent = nullptr);

    // Told of the pointer over the picture in unit coordinates, and of none when it leaves.
    using Hover = std::function<void(std::optional<QPointF> at)>;
    void setHover(Hover hover)
    {
        m_hover = std::move(hover);
        setMouseTracking(bool(m_hover));
    }

    // Where the picture lies inside this surface.
    void setPictureFrame(const QRectF& frame) { m_frame = frame; }
    QPointF unitPoint(const QPointF& at) const;
    bool pressing() const { return !m_samples.isEmpty(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void add(const QPointF& at, const char* phase);

    std::function<bool()> m_enabled;
    Submit m_submit;
    Hover m_hover;
    QRectF m_frame;
    QList<TouchSample> m_samples;
};

} // namespace palvine
