#include "PalvineMedia/Stage/CompanionStage.h"

#include "PalvineMedia/Playback/CompanionPlaybackCore.h"

#include <QPainter>

#include <array>
#include <utility>

namespace palvine {

namespace {

QRect fitted(const QRect& area, double aspect)
{
    if (!(aspect > 0) || area.isEmpty())
        return area;
    int width = area.width();
    int height = int(width / aspect);
    if (height > area.height()) {
        height = area.height();
        width = int(height * aspect);
    }
    return QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
}

} // namespace

CompanionStage::CompanionStage(CompanionPlaybackCore* core, QWidget* parent) : QWidget(parent), m_core(core)
{
    setObjectName(QString::fromLatin1("companion.stage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Repaints while an opacity animation runs; frames repaint on their own.
    m_animationTick.setInterval(16);
    connect(&m_animationTick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (core)
        connect(core, &CompanionPlaybackCore::stageChanged, this, &CompanionStage::onStageChanged);
}

void CompanionStage::onStageChanged()
{
    update();
    if (!m_core)
        return;
    const auto now = m_core->clock().monotonicNow();
    bool animating = false;
    for (const auto& slot : m_core->playerSlots())
        animating = animating || slot.layer.isAnimating(now);
    for (const auto& layer : m_core->sceneLayers())
        animating = animating || layer.isAnimating(now);
    if (animating && !m_animationTick.isActive())
        m_animationTick.start();
}

void CompanionStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStage(painter, rect());
}

QImage CompanionStage::render(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintStage(painter, QRect(QPoint(), size));
    return image;
}

void CompanionStage::paintStage(QPainter& painter, const QRect& area) const
{
    if (!m_core) {
        painter.fillRect(area, Qt::black);
        return;
    }
    const QRect stage = fitted(area, m_core->aspectRatio());
    const auto now = m_core->clock().monotonicNow();
    // Resize-aspect: the whole picture inside the stage.
    const auto placed = [&](const QImage& picture) {
        const QSize scaled = picture.size().scaled(stage.size(), Qt::KeepAspectRatio);
        return QRect(stage.x() + (stage.width() - scaled.width()) / 2,
                     stage.y() + (stage.height() - scaled.height()) / 2, scaled.width(), scaled.height());
    };
    // The slot fading out lies under the one fading in; scene layers paint above all slots.
    const int current = m_core->current();
    std::array<std::pair<const StageLayer*, QImage>, CompanionPlaybackCore::slotCount> frames;
    for (int i = 1; i <= CompanionPlaybackCore::slotCount; ++i) {
        const int index = current < 0 ? i - 1 : (current + i) % CompanionPlaybackCore::slotCount;
        const auto& slot = m_core->playerSlots()[size_t(index)];
        frames[size_t(i - 1)] = {&slot.layer, slot.player->currentFrame()};
    }
    // An opaque frame shown whole over the whole area hides the background: it is not filled first.
    bool covered = false;
    for (const auto& [layer, picture] : frames) {
        if (layer->presentedOpacity(now) <= 0 || picture.isNull())
            continue;
        covered = layer->presentedOpacity(now) >= 1 && !picture.hasAlphaChannel() && placed(picture) == area;
        break;
    }
    if (!covered)
        painter.fillRect(area, Qt::black);

    bool animating = false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto paintLayer = [&](const StageLayer& layer, const QImage& picture) {
        animating = animating || layer.isAnimating(now);
        const double opacity = layer.presentedOpacity(now);
        if (opacity <= 0 || picture.isNull())
            return;
        painter.setOpacity(std::min(opacity, 1.0));
        painter.drawImage(placed(picture), picture);
    };
    for (const auto& [layer, picture] : frames)
        paintLayer(*layer, picture);
    for (const auto& layer : m_core->sceneLayers())
        paintLayer(layer, layer.contents);
    painter.setOpacity(1);
    if (!animating && m_animationTick.isActive())
        m_animationTick.stop();
}

} // namespace palvine
