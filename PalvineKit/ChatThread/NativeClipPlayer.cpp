#include "PalvineKit/ChatThread/NativeClipPlayer.h"

#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace palvine {

namespace {
constexpr int controlsHeight = 52;
constexpr int tickMilliseconds = 250;
constexpr int millisecondsPerSecond = 1000;
const QSize idealSize(640, 400);
const QSize smallestSize(320, 240);
} // namespace

NativeClipPlayer::NativeClipPlayer(const QString& file, QWidget* parent)
    : QWidget(parent), m_player(std::make_unique<GstSlotPlayer>()), m_play(new NativeButton(QString(), this)),
      m_position(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("clip.player"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(8, 0, 12, 4);
    m_play->setObjectName(QStringLiteral("clip.player.play"));
    m_play->setIconOnly(true);
    m_play->setStyle(NativeChatIconButtonStyle{});
    controls->addWidget(m_play);
    m_position->setObjectName(QStringLiteral("clip.player.position"));
    m_position->setAccessibleName(
        NativeCopy::text(QStringLiteral("native.playbackPosition"), ViewEnvironment::values(this).locale));
    controls->addWidget(m_position, 1);
    column->addLayout(controls);

    connect(m_play, &NativeButton::clicked, this, &NativeClipPlayer::togglePlayback);
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) {
        m_player->seek(static_cast<double>(value) / millisecondsPerSecond);
        m_ended = false;
    });
    connect(m_player.get(), &SlotPlayer::frameChanged, this, qOverload<>(&QWidget::update));
    connect(m_player.get(), &SlotPlayer::statusChanged, this, &NativeClipPlayer::refresh);
    connect(m_player.get(), &SlotPlayer::reachedEnd, this, [this] {
        m_ended = true;
        m_player->pause();
        refresh();
    });
    m_tick.setInterval(tickMilliseconds);
    connect(&m_tick, &QTimer::timeout, this, &NativeClipPlayer::refresh);
    m_player->replaceItem(file);
    refresh();
}

NativeClipPlayer::~NativeClipPlayer() = default;

QSize NativeClipPlayer::sizeHint() const
{
    return idealSize;
}

QSize NativeClipPlayer::minimumSizeHint() const
{
    return smallestSize;
}

void NativeClipPlayer::togglePlayback()
{
    if (m_player->isPlaying()) {
        m_player->pause();
    } else {
        if (m_ended)
            m_player->seekToStart();
        m_ended = false;
        m_player->play();
    }
    refresh();
}

void NativeClipPlayer::pause()
{
    m_player->pause();
    refresh();
}

void NativeClipPlayer::refresh()
{
    const bool playing = m_player->isPlaying();
    m_play->setSymbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    const QString locale = ViewEnvironment::values(this).locale;
    m_play->setText(
        NativeCopy::text(playing ? QStringLiteral("native.widgetPause") : QStringLiteral("native.widgetPlay"), locale));
    const double duration = m_player->duration();
    const double now = m_player->currentTime();
    const bool known = std::isfinite(duration) && duration > 0;
    m_position->setEnabled(known);
    m_position->setRange(0, known ? static_cast<int>(std::lround(duration * millisecondsPerSecond)) : 0);
    if (!m_position->isSliderDown() && std::isfinite(now))
        m_position->setValue(static_cast<int>(std::lround(std::max(0.0, now) * millisecondsPerSecond)));
}

QRect NativeClipPlayer::picture() const
{
    return rect().adjusted(0, 0, 0, -controlsHeight);
}

void NativeClipPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::nightShade());
    const QImage frame = m_player->currentFrame();
    if (frame.isNull())
        return;
    const QRect area = picture();
    QSize fitted = frame.size();
    fitted.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
                       fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}

void NativeClipPlayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_tick.start();
    m_player->play();
    refresh();
}

void NativeClipPlayer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_tick.stop();
    m_player->pause();
}

} // namespace palvine
