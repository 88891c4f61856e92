#include "PalvineKit/Shared/NativeVideoPlayerView.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace palvine {

namespace {

double knownSeconds(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

} // namespace

// The track of the player's position; a press or drag seeks there.
class NativeVideoScrubber : public QWidget {
public:
    NativeVideoScrubber(const NativeVideoPlayerStyle& style, std::function<void()> seeked, QWidget* parent)
        : QWidget(parent), m_style(style), m_seeked(std::move(seeked))
    {
        setObjectName(QStringLiteral("video.scrubber"));
        setAccessibleName(NativeCopy::text("video.position"));
        setMinimumWidth(40);
        setFixedHeight(qRound(m_style.knobSize) + 4);
        setCursor(Qt::PointingHandCursor);
        ViewEnvironment::track(this);
    }

    void setPlayer(SlotPlayer* player) { m_player = player; }

    // The position as a fraction of the clip, 0 without a known duration.
    double fraction() const
    {
        if (!m_player)
            return 0;
        const double duration = knownSeconds(m_player->duration());
        return duration > 0 ? std::clamp(knownSeconds(m_player->currentTime()) / duration, 0.0, 1.0) : 0;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto scheme = ViewEnvironment::values(this).scheme;
        const double inset = m_style.knobSize / 2;
        const QRectF track(inset, (height() - m_style.trackHeight) / 2, width() - 2 * inset, m_style.trackHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::hairline(scheme));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        QRectF played = track;
        played.setWidth(track.width() * fraction());
        const QColor accent = isEnabled() ? NativeCreationStyle::coral(scheme) : NativeCreationStyle::faintInk(scheme);
        painter.setBrush(accent);
        painter.drawRoundedRect(played, track.height() / 2, track.height() / 2);
        painter.drawEllipse(QPointF(played.right(), track.center().y()), inset, inset);
    }

    void mousePressEvent(QMouseEvent* event) override { seekTo(event->position().x()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            seekTo(event->position().x());
    }

private:
    void seekTo(double x)
    {
        if (!m_player)
            return;
        const double duration = knownSeconds(m_player->duration());
        const double inset = m_style.knobSize / 2;
        const double span = std::max(1.0, width() - 2 * inset);
        if (duration > 0)
            m_player->seek(std::clamp((x - inset) / span, 0.0, 1.0) * duration);
        m_seeked();
    }

    const NativeVideoPlayerStyle& m_style;
    std::function<void()> m_seeked;
    QPointer<SlotPlayer> m_player;
};

NativeVideoPlayerView::NativeVideoPlayerView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("video.player"));
    setFocusPolicy(Qt::StrongFocus);
    ViewEnvironment::track(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    m_bar = new QWidget(this);
    m_bar->setFixedHeight(qRound(m_style.barHeight));
    auto* row = new QHBoxLayout(m_bar);
    const int padding = qRound(m_style.barPadding);
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(qRound(m_style.spacing));
    m_playPause = new NativeButton(NativeCopy::text("video.play"), m_bar);
    m_playPause->setObjectName(QStringLiteral("video.playPause"));
    m_playPause->setSymbol(QStringLiteral("play.fill"));
    m_playPause->setIconOnly(true);
    connect(m_playPause, &NativeButton::clicked, this, &NativeVideoPlayerView::togglePlaying);
    row->addWidget(m_playPause);
    m_scrubber = new NativeVideoScrubber(m_style, [this] { refresh(); }, m_bar);
    row->addWidget(m_scrubber, 1);
    m_time =
        new NativeText(clockText(qQNaN()),
                       NativeTypography(NativeTextRole::footnote, false, m_style.timePoints, QFont::Medium), m_bar);
    m_time->setObjectName(QStringLiteral("video.time"));
    m_time->setTextFormat(Qt::PlainText);
    row->addWidget(m_time);
    column->addWidget(m_bar);
    refresh();
}

void NativeVideoPlayerView::setPlayer(SlotPlayer* player)
{
    for (const auto& connection : std::as_const(m_playerConnections))
        disconnect(connection);
    m_playerConnections.clear();
    m_player = player;
    m_scrubber->setPlayer(player);
    if (player) {
        m_playerConnections << connect(player, &SlotPlayer::frameChanged, this, &NativeVideoPlayerView::refresh)
                            << connect(player, &SlotPlayer::statusChanged, this, &NativeVideoPlayerView::refresh)
                            << connect(player, &SlotPlayer::reachedEnd, this, &NativeVideoPlayerView::refresh);
    }
    refresh();
}

QString NativeVideoPlayerView::clockText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("--:--");
    const qint64 whole = qint64(std::floor(std::min(seconds, 359999.0)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QRectF NativeVideoPlayerView::videoRect() const
{
    const QRectF area(0, 0, width(), height() - m_bar->height());
    const QImage frame = m_player ? m_player->currentFrame() : QImage();
    if (frame.isNull() || area.isEmpty())
        return area;
    QSizeF fitted = QSizeF(frame.size()).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void NativeVideoPlayerView::refresh()
{
    const bool hasItem = m_player && m_player->hasItem();
    const bool playing = hasItem && m_player->isPlaying();
    m_playPause->setEnabled(hasItem && isEnabled());
    m_scrubber->setEnabled(hasItem && isEnabled());
    m_playPause->setSymbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    m_playPause->setText(playing ? NativeCopy::text("video.pause") : NativeCopy::text("video.play"));
    m_playPause->setAccessibleName(m_playPause->text());
    const double duration = hasItem ? m_player->duration() : qQNaN();
    const double time = hasItem ? m_player->currentTime() : qQNaN();
    m_time->setText(clockText(time) + QStringLiteral(" / ") + clockText(duration));
    m_scrubber->update();
    update();
}

void NativeVideoPlayerView::togglePlaying()
{
    if (!m_player || !m_player->hasItem())
        return;
    if (m_player->isPlaying())
        m_player->pause();
    else
        m_player->play();
    refresh();
}

void NativeVideoPlayerView::step(double seconds)
{
    if (!m_player || !m_player->hasItem())
        return;
    m_player->seek(knownSeconds(m_player->currentTime()) + seconds);
    refresh();
}

void NativeVideoPlayerView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        togglePlaying();
        return;
    case Qt::Key_Left:
        step(-m_style.stepSeconds);
        return;
    case Qt::Key_Right:
        step(m_style.stepSeconds);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void NativeVideoPlayerView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

void NativeVideoPlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto scheme = ViewEnvironment::values(this).scheme;
    painter.fillRect(rect(), NativeCreationStyle::sunkenFill(scheme));
    if (!m_player)
        return;
    const QImage frame = m_player->currentFrame();
    if (frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(videoRect(), frame);
}

} // namespace palvine
