#include "PalvineKit/Thumbnails/NativeThumbnail.h"

#include "PalvineModels/Core/PalvineError.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <qcoro/qcorofuture.h>

#include <cmath>
#include <memory>

namespace palvine {

QImage NativeThumbnail::decodeThumbnailNow(const QByteArray& data, int maxPixelSize)
{
    if (maxPixelSize < 1 || maxPixelSize > maximumPixelSize)
        throw PalvineError::invalidResponse();
    if (data.isEmpty() || data.size() > maximumDataSize)
        throw PalvineError::invalidResponse();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        throw PalvineError::invalidResponse();
    if (static_cast<qint64>(full.width()) * full.height() > pixelBudget)
        throw PalvineError::invalidResponse();
    const int longer = std::max(full.width(), full.height());
    if (longer > maxPixelSize) {
        // Scaled decoding where the format supports it (JPEG decodes at the smaller size).
        const double factor = static_cast<double>(maxPixelSize) / longer;
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::lround(full.width() * factor))),
                                   std::max(1, static_cast<int>(std::lround(full.height() * factor)))));
    }
    QImage image = reader.read();
    if (image.isNull())
        throw PalvineError::invalidResponse();
    return image;
}

QCoro::Task<QImage> NativeThumbnail::decodeThumbnail(QByteArray data, int maxPixelSize)
{
    // The future is a named local: a lambda inside the co_await expression is destroyed twice by g++ 12.
    QFuture<QImage> decoding =
        QtConcurrent::run([data, maxPixelSize] { return decodeThumbnailNow(data, maxPixelSize); });
    QImage image = co_await decoding;
    co_return image;
}

namespace {

struct GstUnref {
    void operator()(GstElement* element) const
    {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_object_unref(element);
    }
};
struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};

// Waits for the pipeline to settle after a state change or seek; false on an error.
bool settle(GstElement* pipeline)
{
    GstState state;
    return gst_element_get_state(pipeline, &state, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS;
}

} // namespace

QImage NativeSkillThumbnail::videoFrameNow(const QUrl& url, QSizeF maxSize)
{
    static const bool initialised = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)initialised;
    if (!url.isLocalFile())
        throw PalvineError::invalidResponse();

    GstElement* raw = gst_pipeline_new(nullptr);
    std::unique_ptr<GstElement, GstUnref> pipeline(GST_ELEMENT(gst_object_ref_sink(raw)));
    GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* flip = gst_element_factory_make("videoflip", nullptr);
    GstElement* convert2 = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!source || !convert || !flip || !convert2 || !sink)
        throw PalvineError::invalidResponse();
    const QByteArray uri = url.toEncoded();
    g_object_set(source, "uri", uri.constData(), nullptr);
    // The stream's orientation tag turns portrait clips upright.
    g_object_set(flip, "video-direction", 8 /* GST_VIDEO_ORIENTATION_AUTO */, nullptr);
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", nullptr);
    g_object_set(sink, "caps", caps, "sync", FALSE, nullptr);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(pipeline.get()), source, convert, flip, convert2, sink, nullptr);
    gst_element_link_many(convert, flip, convert2, sink, nullptr);
    g_signal_connect(source, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer target) {
                         GstPad* sinkPad = gst_element_get_static_pad(GST_ELEMENT(target), "sink");
                         if (!gst_pad_is_linked(sinkPad)) {
                             GstCaps* padCaps = gst_pad_get_current_caps(pad);
                             const bool video =
                                 padCaps &&
                                 g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(padCaps, 0)), "video/");
                             if (padCaps)
                                 gst_caps_unref(padCaps);
                             if (video)
                                 gst_pad_link(pad, sinkPad);
                         }
                         gst_object_unref(sinkPad);
                     }),
                     convert);

    gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    if (!settle(pipeline.get()))
        throw PalvineError::invalidResponse();
    gint64 duration = 0;
    gint64 target = 0;
    if (gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration) && duration > 0)
        target = duration / 2;
    if (target > 0) {
        // One seek near the middle, accurate to the frame; no full decode.
        if (!gst_element_seek_simple(pipeline.get(), GST_FORMAT_TIME,
                                     GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), target))
            throw PalvineError::invalidResponse();
        if (!settle(pipeline.get()))
            throw PalvineError::invalidResponse();
    }
    std::unique_ptr<GstSample, SampleUnref> sample(gst_app_sink_try_pull_preroll(GST_APP_SINK(sink), 10 * GST_SECOND));
    if (!sample)
        throw PalvineError::invalidResponse();
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample.get())))
        throw PalvineError::invalidResponse();
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        throw PalvineError::invalidResponse();
    const QImage view(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                      GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_ARGB32);
    QImage frame = view.copy();
    gst_buffer_unmap(buffer, &map);
    if (frame.isNull())
        throw PalvineError::invalidResponse();
    if (maxSize.width() >= 1 && maxSize.height() >= 1 &&
        (frame.width() > maxSize.width() || frame.height() > maxSize.height()))
        frame = frame.scaled(maxSize.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return frame;
}

QCoro::Task<QImage> NativeSkillThumbnail::videoFrame(QUrl url, QSizeF maxSize)
{
    QFuture<QImage> reading = QtConcurrent::run([url, maxSize] { return videoFrameNow(url, maxSize); });
    QImage frame = co_await reading;
    co_return frame;
}

} // namespace palvine
