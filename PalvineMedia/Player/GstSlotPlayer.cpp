// GStreamer's headers come before Qt's: GLib uses "signals" as a member name.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "PalvineMedia/Player/GstSlotPlayer.h"

#include "Platform/Log.h"

#include <QMutexLocker>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace palvine {

PALVINE_LOG_CATEGORY(logSlotPlayer, "media", "player")

namespace {

// playbin flags: video, audio, software volume (for mute) and native video, so the only converter is ours.
constexpr int playFlags = 0x1 | 0x2 | 0x10 | 0x40;

struct MappedSample {
    GstSample* sample;
    GstMapInfo map;
};

void releaseMapped(void* info)
{
    auto* mapped = static_cast<MappedSample*>(info);
    gst_buffer_unmap(gst_sample_get_buffer(mapped->sample), &mapped->map);
    gst_sample_unref(mapped->sample);
    delete mapped;
}

// The segment of a loop's next pass starts where the demuxer last pushed (the last frame's start),
// one frame early: it is moved to where the previous pass stops, for video and audio alike.
struct LoopJoin {
    GstSegment previous;
    bool hasPrevious = false;
};

GstPadProbeReturn joinLoopSegments(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* join = static_cast<LoopJoin*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        join->hasPrevious = false;
        return GST_PAD_PROBE_OK;
    }
    if (GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT)
        return GST_PAD_PROBE_OK;
    const GstSegment* incoming = nullptr;
    gst_event_parse_segment(event, &incoming);
    GstSegment segment;
    gst_segment_copy_into(incoming, &segment);
    if (join->hasPrevious && segment.format == GST_FORMAT_TIME && segment.base > 0 &&
        GST_CLOCK_TIME_IS_VALID(join->previous.stop)) {
        const guint64 stopRunning = gst_segment_to_running_time(&join->previous, GST_FORMAT_TIME, join->previous.stop);
        if (GST_CLOCK_TIME_IS_VALID(stopRunning) && segment.base < stopRunning) {
            segment.base = stopRunning;
            GstEvent* joined = gst_event_new_segment(&segment);
            gst_event_set_seqnum(joined, gst_event_get_seqnum(event));
            gst_event_unref(event);
            GST_PAD_PROBE_INFO_DATA(info) = joined;
        }
    }
    join->previous = segment;
    join->hasPrevious = true;
    return GST_PAD_PROBE_OK;
}

void releaseLoopJoin(gpointer data)
{
    delete static_cast<LoopJoin*>(data);
}

GstElement* joinedBin(const char* description)
{
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description, TRUE, &error);
    if (!bin) {
        qCWarning(logSlotPlayer) << "pipeline failed error=" << (error ? error->message : "");
        g_clear_error(&error);
        return nullptr;
    }
    GstPad* pad = gst_element_get_static_pad(bin, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &joinLoopSegments, new LoopJoin, &releaseLoopJoin);
    gst_object_unref(pad);
    return bin;
}

// Clips with alpha are mostly fully clear or fully opaque: those pixels skip the arithmetic.
void premultiplyRow(const QRgb* from, QRgb* to, int count)
{
    for (int x = 0; x < count; ++x) {
        const QRgb pixel = from[x];
        const uint alpha = qAlpha(pixel);
        to[x] = alpha == 255 ? pixel : alpha == 0 ? 0 : qPremultiply(pixel);
    }
}

} // namespace

void GstSlotPlayer::ensureInitialised()
{
    static const bool initialised = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    Q_UNUSED(initialised);
}

GstSlotPlayer::GstSlotPlayer(QObject* parent) : SlotPlayer(parent)
{
    // GStreamer starts with the first item: a player made at start (before any clip) costs nothing.
    m_rateTimer.setSingleShot(true);
    connect(&m_rateTimer, &QTimer::timeout, this, &GstSlotPlayer::applyRate);
    m_sinceRateChange.start();
}

GstSlotPlayer::~GstSlotPlayer()
{
    teardown();
}

void GstSlotPlayer::teardown()
{
    m_rateTimer.stop();
    if (m_pipeline) {
        // NULL joins the streaming threads, so no callback runs after this.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
        m_sink = nullptr;
    }
    m_premultiplied.fill(QImage());
    QMutexLocker lock(&m_frameLock);
    m_frame = QImage();
    m_frameTimes.clear();
    m_alphaKnown = false;
    m_hasAlpha = false;
    m_framePosted = false;
}

void GstSlotPlayer::replaceItem(const QString& localFile)
{
    replaceItem(localFile.isEmpty() ? QUrl() : QUrl::fromLocalFile(localFile));
}

void GstSlotPlayer::replaceItem(const QUrl& address)
{
    teardown();
    ++m_item;
    m_seeked = false;
    m_atSegmentEnd = false;
    m_wantPlaying = false;
    m_duration = qQNaN();
    m_appliedRate = m_rate;
    if (address.isEmpty()) {
        m_status = ItemStatus::none;
        emit statusChanged();
        return;
    }

    ensureInitialised();
    GstElement* videoBin = joinedBin("videoconvert name=convert ! appsink name=sink");
    GstElement* audioBin = joinedBin("audioconvert ! audioresample ! autoaudiosink");
    if (!videoBin || !audioBin) {
        if (videoBin)
            gst_object_unref(videoBin);
        if (audioBin)
            gst_object_unref(audioBin);
        m_status = ItemStatus::failed;
        emit statusChanged();
        return;
    }
    m_pipeline = gst_element_factory_make("playbin", nullptr);
    m_sink = gst_bin_get_by_name(GST_BIN(videoBin), "sink");
    gst_object_unref(m_sink); // the bin keeps it
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRA");
    g_object_set(m_sink, "caps", caps, "max-buffers", 2u, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = reinterpret_cast<GstFlowReturn (*)(GstAppSink*, gpointer)>(&GstSlotPlayer::onPreroll);
    callbacks.new_sample = reinterpret_cast<GstFlowReturn (*)(GstAppSink*, gpointer)>(&GstSlotPlayer::onSample);
    gst_app_sink_set_callbacks(GST_APP_SINK(m_sink), &callbacks, this, nullptr);

    const QByteArray uri = address.toEncoded();
    g_object_set(m_pipeline, "uri", uri.constData(), "video-sink", videoBin, "audio-sink", audioBin, "flags", playFlags,
                 "mute", gboolean(m_muted), nullptr);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, reinterpret_cast<GstBusSyncHandler>(&GstSlotPlayer::onBusMessage), this, nullptr);
    gst_object_unref(bus);

    m_status = ItemStatus::loading;
    emit statusChanged();
    if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        m_status = ItemStatus::failed;
        emit statusChanged();
    }
}

int GstSlotPlayer::onBusMessage(void*, GstMessage* message, void* self)
{
    auto* player = static_cast<GstSlotPlayer*>(self);
    const int type = GST_MESSAGE_TYPE(message);
    QString detail;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        detail = QString::fromUtf8(error ? error->message : "");
        g_clear_error(&error);
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
    case GST_MESSAGE_SEGMENT_DONE:
    case GST_MESSAGE_EOS:
        break;
    default:
        return GST_BUS_DROP;
    }
    const quint64 item = player->m_item;
    QMetaObject::invokeMethod(
        player, [player, item, type, detail] { player->handleMessage(item, type, detail); }, Qt::QueuedConnection);
    return GST_BUS_DROP;
}

void GstSlotPlayer::handleMessage(quint64 item, int type, QString detail)
{
    if (item != m_item || !m_pipeline)
        return;
    switch (type) {
    case GST_MESSAGE_ERROR:
        qCWarning(logSlotPlayer) << "item failed error=" << detail;
        m_status = ItemStatus::failed;
        emit statusChanged();
        break;
    case GST_MESSAGE_ASYNC_DONE:
        if (m_status != ItemStatus::loading)
            break;
        if (!m_seeked) {
            m_seeked = true;
            gint64 duration = -1;
            if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
                m_duration = double(duration) / GST_SECOND;
            // Playing inside a segment lets every pass end with SEGMENT_DONE instead of EOS. The first
            // frame is already here, so the item is ready while the seek prerolls it again.
            m_status = ItemStatus::ready;
            segmentSeek(true);
            emit statusChanged();
            applyState();
        }
        break;
    case GST_MESSAGE_SEGMENT_DONE:
    case GST_MESSAGE_EOS:
        m_atSegmentEnd = true;
        emit reachedEnd();
        break;
    default:
        break;
    }
}

void GstSlotPlayer::segmentSeek(bool flush, double from)
{
    const int flags = GST_SEEK_FLAG_SEGMENT | (flush ? (GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE) : 0);
    // An explicit stop makes the next pass's running time start where this pass's last frame ends.
    const bool bounded = std::isfinite(m_duration) && m_duration > 0;
    const gint64 stop = bounded ? gint64(m_duration * GST_SECOND) : -1;
    if (!gst_element_seek(m_pipeline, m_appliedRate, GST_FORMAT_TIME, GstSeekFlags(flags), GST_SEEK_TYPE_SET,
                          gint64(from * GST_SECOND), bounded ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stop)) {
        qCWarning(logSlotPlayer) << "segment seek refused";
        if (m_status == ItemStatus::loading) {
            m_status = ItemStatus::ready;
            emit statusChanged();
            applyState();
        }
    }
}

void GstSlotPlayer::applyState()
{
    if (m_pipeline && m_status == ItemStatus::ready)
        gst_element_set_state(m_pipeline, m_wantPlaying ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstSlotPlayer::play()
{
    m_wantPlaying = true;
    applyState();
}

void GstSlotPlayer::pause()
{
    m_wantPlaying = false;
    applyState();
}

bool GstSlotPlayer::isPlaying() const
{
    return m_wantPlaying && m_status == ItemStatus::ready;
}

double GstSlotPlayer::rate() const
{
    return m_wantPlaying ? m_rate : 0.0;
}

void GstSlotPlayer::setRate(double rate)
{
    if (!std::isfinite(rate))
        return;
    if (rate <= 0) {
        pause();
        return;
    }
    m_rate = rate;
    if (m_status != ItemStatus::ready) {
        if (!m_seeked)
            m_appliedRate = rate;
    } else if (m_sinceRateChange.elapsed() >= rateThrottleMs) {
        applyRate();
    } else if (!m_rateTimer.isActive()) {
        m_rateTimer.start(int(rateThrottleMs - m_sinceRateChange.elapsed()));
    }
    if (!m_wantPlaying)
        play();
}

void GstSlotPlayer::applyRate()
{
    if (!m_pipeline || m_appliedRate == m_rate)
        return;
    m_sinceRateChange.restart();
    const auto instant = GstSeekFlags(GST_SEEK_FLAG_SEGMENT | GST_SEEK_FLAG_INSTANT_RATE_CHANGE);
    if (!gst_element_seek(m_pipeline, m_rate, GST_FORMAT_TIME, instant, GST_SEEK_TYPE_NONE, -1, GST_SEEK_TYPE_NONE,
                          -1)) {
        // Without instant rate changes downstream the rate changes with a flushing seek in place.
        gint64 position = 0;
        gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position);
        const auto flags = GstSeekFlags(GST_SEEK_FLAG_SEGMENT | GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        gst_element_seek(m_pipeline, m_rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, position, GST_SEEK_TYPE_NONE,
                         -1);
    }
    m_appliedRate = m_rate;
}

void GstSlotPlayer::setMuted(bool muted)
{
    m_muted = muted;
    if (m_pipeline)
        g_object_set(m_pipeline, "mute", gboolean(muted), nullptr);
}

double GstSlotPlayer::currentTime() const
{
    if (!m_pipeline)
        return qQNaN();
    gint64 position = 0;
    if (m_status != ItemStatus::ready || !gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position))
        return 0.0;
    return double(position) / GST_SECOND;
}

void GstSlotPlayer::seekToStart()
{
    if (!m_pipeline || m_status != ItemStatus::ready)
        return;
    // After a pass has ended a non-flushing segment seek queues the next pass behind the last frames.
    segmentSeek(!m_atSegmentEnd);
    m_atSegmentEnd = false;
}

void GstSlotPlayer::seek(double seconds)
{
    if (!m_pipeline || m_status != ItemStatus::ready || !std::isfinite(seconds))
        return;
    const double end = std::isfinite(m_duration) && m_duration > 0 ? m_duration : seconds;
    segmentSeek(true, std::clamp(seconds, 0.0, end));
    m_atSegmentEnd = false;
}

bool GstSlotPlayer::isReadyForDisplay() const
{
    QMutexLocker lock(&m_frameLock);
    return !m_frame.isNull();
}

QImage GstSlotPlayer::currentFrame() const
{
    QMutexLocker lock(&m_frameLock);
    return m_frame;
}

QList<qint64> GstSlotPlayer::frameTimes() const
{
    QMutexLocker lock(&m_frameLock);
    return m_frameTimes;
}

int GstSlotPlayer::onPreroll(void* sink, void* self)
{
    if (GstSample* sample = gst_app_sink_pull_preroll(GST_APP_SINK(sink)))
        static_cast<GstSlotPlayer*>(self)->takeSample(sample);
    return GST_FLOW_OK;
}

int GstSlotPlayer::onSample(void* sink, void* self)
{
    if (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink)))
        static_cast<GstSlotPlayer*>(self)->takeSample(sample);
    return GST_FLOW_OK;
}

// Runs on the streaming thread. An image held only here is free: the stage and m_frame let go of it.
QImage& GstSlotPlayer::recycledFrame(QSize size)
{
    for (QImage& image : m_premultiplied) {
        if (image.size() == size && image.isDetached())
            return image;
    }
    // All held (or of another size): one is replaced, its holders keep the old picture.
    QImage& image = m_premultiplied[m_nextPremultiplied];
    m_nextPremultiplied = (m_nextPremultiplied + 1) % m_premultiplied.size();
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Runs on the streaming thread.
void GstSlotPlayer::takeSample(GstSample* sample)
{
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        gst_sample_unref(sample);
        return;
    }
    bool alphaKnown = false;
    {
        QMutexLocker lock(&m_frameLock);
        alphaKnown = m_alphaKnown;
    }
    if (!alphaKnown) {
        // What the decoder delivers tells whether the clip carries alpha; the sink always sees BGRA.
        bool hasAlpha = false;
        if (GstElement* convert = gst_bin_get_by_name(GST_BIN(GST_ELEMENT_PARENT(m_sink)), "convert")) {
            GstPad* pad = gst_element_get_static_pad(convert, "sink");
            if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                GstVideoInfo decoded;
                if (gst_video_info_from_caps(&decoded, caps))
                    hasAlpha = GST_VIDEO_INFO_HAS_ALPHA(&decoded);
                gst_caps_unref(caps);
            }
            gst_object_unref(pad);
            gst_object_unref(convert);
        }
        QMutexLocker lock(&m_frameLock);
        m_hasAlpha = hasAlpha;
        m_alphaKnown = true;
    }

    qint64 runningTime = -1;
    if (m_recordsFrameTimes) {
        if (const GstSegment* segment = gst_sample_get_segment(sample); segment && GST_BUFFER_PTS_IS_VALID(buffer))
            runningTime = qint64(gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer)));
    }

    auto* mapped = new MappedSample{sample, {}};
    if (!gst_buffer_map(buffer, &mapped->map, GST_MAP_READ)) {
        gst_sample_unref(sample);
        delete mapped;
        return;
    }
    const int width = GST_VIDEO_INFO_WIDTH(&info);
    const int height = GST_VIDEO_INFO_HEIGHT(&info);
    const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
    QImage frame;
    if (m_hasAlpha) {
        // Painting wants premultiplied alpha: one pass into a buffer nobody holds any more, so a
        // playing clip allocates nothing per frame.
        QImage& target = recycledFrame(QSize(width, height));
        for (int y = 0; y < height; ++y)
            premultiplyRow(reinterpret_cast<const QRgb*>(mapped->map.data + qsizetype(y) * stride),
                           reinterpret_cast<QRgb*>(target.scanLine(y)), width);
        frame = target;
        releaseMapped(mapped);
    } else {
        // Opaque frames come with alpha 255, so the sample's memory is painted as it is, and as an
        // opaque picture a plain copy paints it.
        frame = QImage(mapped->map.data, width, height, stride, QImage::Format_RGB32, &releaseMapped, mapped);
    }

    bool post = false;
    {
        QMutexLocker lock(&m_frameLock);
        m_frame = frame;
        if (m_recordsFrameTimes && runningTime >= 0)
            m_frameTimes.append(runningTime);
        post = !m_framePosted;
        m_framePosted = true;
    }
    if (post) {
        const quint64 item = m_item;
        QMetaObject::invokeMethod(
            this,
            [this, item] {
                {
                    QMutexLocker lock(&m_frameLock);
                    m_framePosted = false;
                }
                if (item == m_item)
                    emit frameChanged();
            },
            Qt::QueuedConnection);
    }
}

} // namespace palvine
