#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace palvine {

class CompanionPlaybackCore;

// Paints the playback core's stage: the three slots' frames at their opacities, then the still
// scene layers above them, letterboxed to the stage's aspect ratio on black.
class CompanionStage final : public QWidget {
    Q_OBJECT
public:
    explicit CompanionStage(CompanionPlaybackCore* core, QWidget* parent = nullptr);

    // The stage as it looks now, at `size`.
    QImage render(QSize size) const;
    // Paints the stage as it looks now into `area`.
    void paintStage(QPainter& painter, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onStageChanged();

    QPointer<CompanionPlaybackCore> m_core;
    QTimer m_animationTick;
};

} // namespace palvine
