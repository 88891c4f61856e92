// GStreamer's headers come before Qt's: GLib uses "signals" as a member name.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "PalvineMedia/Readiness/VideoReadiness.h"

#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace palvine {

namespace {

// Blocks a worker thread until the first frame has prerolled, the pipeline failed or time ran out.
std::optional<VideoReadiness::Proof> decodeFirstFrame(const QString& path, std::chrono::milliseconds timeout)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray description =
        "uridecodebin uri=\"" + uri + "\" ! videoconvert ! video/x-raw,format=BGRA ! appsink name=sink sync=false";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline || error) {
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return std::nullopt;
    }
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    std::optional<VideoReadiness::Proof> proof;
    if (gst_element_set_state(pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE) {
        // Preroll ends with ASYNC_DONE; a file that does not decode posts ERROR first.
        const auto nanoseconds = GstClockTime(std::chrono::nanoseconds(timeout).count());
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* message =
            gst_bus_timed_pop_filtered(bus, nanoseconds, GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
        const bool prerolled = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
        if (message)
            gst_message_unref(message);
        gst_object_unref(bus);
        GstSample* sample = prerolled ? gst_app_sink_try_pull_preroll(GST_APP_SINK(sink), 0) : nullptr;
        if (sample) {
            GstVideoInfo info;
            if (gst_sample_get_buffer(sample) && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)))
                proof = VideoReadiness::Proof{GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)};
            gst_sample_unref(sample);
        }
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return proof;
}

} // namespace

QCoro::Task<VideoReadiness::Proof> VideoReadiness::proof(QUrl file, CancellationToken token) const
{
    if (!file.isLocalFile())
        throw PalvineError::invalidResponse();
    token.checkCancelled();
    GstSlotPlayer::ensureInitialised();
    const QString path = file.toLocalFile();
    const auto timeout = m_timeout;
    // A named future: g++ 12 destroys temporaries inside a co_await expression twice.
    QFuture<std::optional<Proof>> decoding =
        QtConcurrent::run([path, timeout] { return decodeFirstFrame(path, timeout); });
    const std::optional<Proof> proof = co_await decoding;
    token.checkCancelled();
    if (!proof || proof->width <= 0 || proof->height <= 0)
        throw PalvineError::invalidResponse();
    co_return *proof;
}

} // namespace palvine
