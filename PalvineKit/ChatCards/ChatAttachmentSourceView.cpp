#include "PalvineKit/ChatCards/ChatAttachmentSourceView.h"

#include "PalvineKit/ChatThread/NativeChatLayouts.h"
#include "PalvineKit/ChatThread/NativePhotoPreparation.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QAudioOutput>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMediaPlayer>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace palvine {

namespace {

constexpr int pagePadding = 20;
constexpr int stackSpacing = 18;
constexpr int controlsSpacing = 12;
constexpr int narrowest = 240;
constexpr int widest = 900;
constexpr int margins = 40;
constexpr double zoomMost = 3;
constexpr int zoomSteps = 100;
constexpr qint64 endSlackMs = 100;
constexpr int tickMs = 500;

QCoro::Task<QImage> decoded(QByteArray bytes)
{
    auto work = QtConcurrent::run(
        [bytes] { return NativePhotoPreparation::thumbnail(bytes, ChatAttachmentSourceView::largestPicture); });
    co_return co_await work;
}

bool isNotFound(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        return failure.kind() == PalvineError::Kind::server && failure.status() == 404;
    } catch (...) {
        return false;
    }
}

} // namespace

ChatAttachmentSourceView::ChatAttachmentSourceView(PalvineClient* client, QString petID, QString kind, QString sourceID,
                                                   QWidget* parent)
    : QWidget(parent), m_client(client), m_petID(std::move(petID)), m_kind(std::move(kind)),
      m_sourceID(std::move(sourceID)), m_scroll(new QScrollArea(this)), m_column(new QVBoxLayout(new QWidget))
{
    setObjectName(QStringLiteral("chat.attachmentSource"));
    // The page scrolls both ways: a zoomed picture is wider than the page.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_column->parentWidget());
    m_column->parentWidget()->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    m_column->setSpacing(stackSpacing);
    m_active = qGuiApp->applicationState() == Qt::ApplicationActive;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    m_tick.setInterval(tickMs);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        if (!m_song || !m_position || m_position->isSliderDown())
            return;
        m_position->setValue(static_cast<int>(m_song->position()));
        // The song ended by itself.
        if (m_playing && m_song->playbackState() != QMediaPlayer::PlayingState) {
            m_playing = false;
            refresh();
        }
    });
    refresh();
}

ChatAttachmentSourceView::~ChatAttachmentSourceView()
{
    reset();
}

int ChatAttachmentSourceView::contentWidth(int available)
{
    return std::clamp(available - margins, narrowest, widest);
}

QString ChatAttachmentSourceView::title() const
{
    const QString locale = ViewEnvironment::values(this).locale;
    if (m_kind == QLatin1String("song"))
        return NativeCopy::text(QStringLiteral("daily_tools.sing"), locale);
    if (m_kind == QLatin1String("photo"))
        return NativeCopy::text(QStringLiteral("recent.attach.photo"), locale);
    return NativeCopy::text(QStringLiteral("recent.attach.memory"), locale);
}

void ChatAttachmentSourceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void ChatAttachmentSourceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
    reset();
    refresh();
}

void ChatAttachmentSourceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_image.isNull())
        refresh();
}

void ChatAttachmentSourceView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

void ChatAttachmentSourceView::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    restart();
}

void ChatAttachmentSourceView::restart()
{
    reset();
    m_loadID = QUuid::createUuid();
    refresh();
    load();
}

void ChatAttachmentSourceView::retry()
{
    m_loadID = QUuid::createUuid();
    load();
}

void ChatAttachmentSourceView::reset()
{
    if (m_song)
        m_song->stop();
    m_tick.stop();
    m_song.reset();
    m_output.reset();
    m_songBytes.reset();
    m_playing = false;
    m_image = QImage();
    m_source.reset();
}

void ChatAttachmentSourceView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 1.0, zoomMost);
    refresh();
}

void ChatAttachmentSourceView::load()
{
    if (!m_active || !isVisible()) {
        m_load.cancel();
        return;
    }
    const QUuid token = m_loadID;
    reset();
    m_loading = true;
    m_missing = false;
    m_failed = false;
    refresh();
    m_load.start([this, token](TaskRun run) -> QCoro::Task<void> {
        const QPointer<PalvineClient> client = m_client;
        try {
            if (!client)
                throw CancellationError();
            NativeAttachmentSource found =
                co_await run(client->attachmentSource(m_petID, m_kind, m_sourceID, run.token()));
            if (m_loadID != token || !m_active) {
                m_loading = false;
                refresh();
                co_return;
            }
            if (found.kind != m_kind || found.id != m_sourceID)
                throw PalvineError::invalidResponse();
            m_source = found;
            refresh();
            if (found.hasMedia) {
                const QByteArray bytes =
                    co_await run(client->attachmentMedia(m_petID, m_kind, m_sourceID, run.token()));
                if (m_loadID != token || !m_active) {
                    m_loading = false;
                    refresh();
                    co_return;
                }
                if (m_kind == QLatin1String("song")) {
                    playSong(bytes);
                } else {
                    const QImage picture = co_await run(decoded(bytes));
                    if (picture.isNull())
                        throw PalvineError::invalidResponse();
                    if (m_active)
                        m_image = picture;
                }
            } else if (m_kind != QLatin1String("memory")) {
                m_missing = true;
            }
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error)) {
                if (isNotFound(error)) {
                    reset();
                    m_missing = true;
                } else {
                    m_failed = true;
                }
            }
        }
        if (m_loadID == token)
            m_loading = false;
        refresh();
    });
}

void ChatAttachmentSourceView::playSong(const QByteArray& bytes)
{
    m_songBytes = std::make_unique<QBuffer>();
    m_songBytes->setData(bytes);
    m_songBytes->open(QIODevice::ReadOnly);
    m_output = std::make_unique<QAudioOutput>();
    m_song = std::make_unique<QMediaPlayer>();
    m_song->setAudioOutput(m_output.get());
    m_song->setSourceDevice(m_songBytes.get());
    connect(m_song.get(), &QMediaPlayer::durationChanged, this, [this] { refresh(); });
    m_tick.start();
}

void ChatAttachmentSourceView::togglePlayback()
{
    if (!m_song)
        return;
    if (m_playing) {
        m_song->pause();
        m_playing = false;
    } else {
        if (m_song->duration() > 0 && m_song->position() >= m_song->duration() - endSlackMs)
            m_song->setPosition(0);
        m_song->play();
        m_playing = m_song->error() == QMediaPlayer::NoError;
        m_failed = !m_playing;
    }
    refresh();
}

void ChatAttachmentSourceView::refresh()
{
    clearLayout(m_column);
    m_play = nullptr;
    m_position = nullptr;
    const QString locale = ViewEnvironment::values(this).locale;
    const int content = contentWidth(m_scroll->viewport()->width());
    const auto muted = [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); };
    const auto ink = [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); };
    if (m_loading)
        m_column->addWidget(new NativeSkeleton(NativeCopy::text(QStringLiteral("native.loading"), locale), 1, this));
    if (m_source) {
        if (m_source->title) {
            auto* heading = new NativeText(*m_source->title, NativeTypography(NativeTextRole::title, false, 22), this);
            heading->setObjectName(QStringLiteral("chat.attachmentSource.title"));
            heading->setForeground(ink);
            heading->setSelectable(true);
            m_column->addWidget(heading);
        }
        if (m_source->createdAt)
            if (const auto when = NativeDate::parse(*m_source->createdAt)) {
                auto* date =
                    new NativeText(QLocale::system().toString(when->toLocalTime().date(), QLocale::ShortFormat),
                                   NativeTypography(NativeTextRole::footnote, false, 12), this);
                date->setForeground(muted);
                m_column->addWidget(date);
            }
        if (!m_image.isNull()) {
            auto* picture = new QLabel(this);
            picture->setObjectName(QStringLiteral("chat.attachmentSource.image"));
            const int shown = static_cast<int>(content * m_zoom);
            picture->setPixmap(QPixmap::fromImage(m_image.scaledToWidth(shown, Qt::SmoothTransformation)));
            picture->setAccessibleName(m_source->text.isEmpty()
                                           ? NativeCopy::text(QStringLiteral("recent.attach.photo"), locale)
                                           : m_source->text);
            m_column->addWidget(picture, 0, Qt::AlignHCenter);
            auto* zoom = new QSlider(Qt::Horizontal, this);
            zoom->setObjectName(QStringLiteral("chat.attachmentSource.zoom"));
            zoom->setAccessibleName(NativeCopy::text(QStringLiteral("native.widgetZoom"), locale));
            zoom->setRange(zoomSteps, static_cast<int>(zoomMost * zoomSteps));
            zoom->setValue(static_cast<int>(m_zoom * zoomSteps));
            zoom->setFixedWidth(content);
            connect(zoom, &QSlider::valueChanged, this,
                    [this](int value) { setZoom(static_cast<double>(value) / zoomSteps); });
            m_column->addWidget(zoom);
        }
        auto* text = new NativeText(m_source->text, NativeTypography(NativeTextRole::body, false), this);
        text->setObjectName(QStringLiteral("chat.attachmentSource.text"));
        text->setForeground(ink);
        text->setWraps(true);
        text->setSelectable(true);
        text->setMaximumWidth(content);
        m_column->addWidget(text);
        if (m_kind == QLatin1String("song") && m_song) {
            auto* controls = new QVBoxLayout;
            controls->setSpacing(controlsSpacing);
            m_play = new NativeButton(NativeCopy::text(m_playing ? QStringLiteral("native.widgetPause")
                                                                 : QStringLiteral("recent.attach.listen"),
                                                       locale),
                                      this);
            m_play->setObjectName(QStringLiteral("chat.attachmentSource.play"));
            m_play->setSymbol(m_playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
            m_play->setStyle(NativeSecondaryActionStyle{});
            connect(m_play, &NativeButton::clicked, this, &ChatAttachmentSourceView::togglePlayback);
            controls->addWidget(m_play, 0, Qt::AlignLeft);
            m_position = new QSlider(Qt::Horizontal, this);
            m_position->setObjectName(QStringLiteral("chat.attachmentSource.position"));
            m_position->setAccessibleName(NativeCopy::text(QStringLiteral("native.playbackPosition"), locale));
            m_position->setRange(0, static_cast<int>(std::max<qint64>(m_song->duration(), 1000)));
            m_position->setValue(static_cast<int>(m_song->position()));
            m_position->setFixedWidth(content);
            connect(m_position, &QSlider::sliderMoved, this, [this](int value) {
                if (m_song)
                    m_song->setPosition(value);
            });
            controls->addWidget(m_position);
            m_column->addLayout(controls);
        }
    }
    if (m_missing) {
        auto* note = new NativeText(NativeCopy::text(QStringLiteral("native.attachmentMissing"), locale),
                                    NativeTypography(NativeTextRole::body, true), this);
        note->setObjectName(QStringLiteral("chat.attachmentSource.missing"));
        m_column->addWidget(note);
    }
    if (m_failed) {
        auto* note = new NativeText(NativeCopy::text(QStringLiteral("native.attachmentUnavailable"), locale),
                                    NativeTypography(NativeTextRole::body, true), this);
        note->setObjectName(QStringLiteral("chat.attachmentSource.failed"));
        m_column->addWidget(note);
        auto* again = new NativeButton(NativeCopy::text(QStringLiteral("native.retry"), locale), this);
        again->setObjectName(QStringLiteral("chat.attachmentSource.retry"));
        again->setStyle(NativeSecondaryActionStyle{});
        connect(again, &NativeButton::clicked, this, &ChatAttachmentSourceView::retry);
        m_column->addWidget(again, 0, Qt::AlignLeft);
    }
    m_column->addStretch(1);
    emit changed();
}

} // namespace palvine
