#pragma once

#include "PalvineMedia/Player/SlotPlayer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QTimer>

#include <array>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;
typedef struct _GstSample GstSample;

namespace palvine {

// A slot player on one GStreamer pipeline per item: playbin decoding into an appsink of BGRA frames,
// loops by segment seeks (the next pass is queued at the end of the last one, so no frame is lost),
// rate changes by instant-rate seeks at most once per throttle interval, and clips with an alpha
// channel (VP9 alpha through vp9alphadecodebin) premultiplied for painting.
class GstSlotPlayer final : public SlotPlayer {
    Q_OBJECT
public:
    explicit GstSlotPlayer(QObject* parent = nullptr);
    ~GstSlotPlayer() override;

    void replaceItem(const QString& localFile) override;
    void replaceItem(const QUrl& address) override;
    bool hasItem() const override { return m_pipeline != nullptr; }
    ItemStatus itemStatus() const override { return m_status; }

    void play() override;
    void pause() override;
    bool isPlaying() const override;
    double rate() const override;
    void setRate(double rate) override;

    void setMuted(bool muted) override;
    bool isMuted() const override { return m_muted; }

    double currentTime() const override;
    double duration() const override { return m_duration; }
    void seekToStart() override;
    void seek(double seconds) override;

    bool isReadyForDisplay() const override;
    QImage currentFrame() const override;

    // Running time (ns) of each frame handed to the sink, in order; tests read gaps between passes.
    void setRecordsFrameTimes(bool records) { m_recordsFrameTimes = records; }
    QList<qint64> frameTimes() const;

    // The shortest time between two rate changes that reach the pipeline.
    static constexpr int rateThrottleMs = 50;

    // Initialises GStreamer once per process.
    static void ensureInitialised();

private:
    static int onBusMessage(void* bus, GstMessage* message, void* self);
    static int onSample(void* sink, void* self);
    static int onPreroll(void* sink, void* self);

    void takeSample(GstSample* sample);
    QImage& recycledFrame(QSize size);
    void handleMessage(quint64 item, int type, QString detail);
    void teardown();
    void applyState();
    void applyRate();
    void segmentSeek(bool flush, double from = 0);

    GstElement* m_pipeline = nullptr;
    GstElement* m_sink = nullptr;
    quint64 m_item = 0;
    ItemStatus m_status = ItemStatus::none;
    bool m_wantPlaying = false;
    bool m_seeked = false;
    bool m_atSegmentEnd = false;
    bool m_muted = false;
    double m_rate = 1.0;
    double m_appliedRate = 1.0;
    double m_duration = qQNaN();
    QTimer m_rateTimer;
    QElapsedTimer m_sinceRateChange;

    mutable QMutex m_frameLock;
    QImage m_frame;
    bool m_hasAlpha = false;
    bool m_alphaKnown = false;
    bool m_framePosted = false;
    bool m_recordsFrameTimes = false;
    QList<qint64> m_frameTimes;
    // Streaming thread only: the premultiplied copies of alpha frames, reused once nobody holds them.
    std::array<QImage, 3> m_premultiplied;
    size_t m_nextPremultiplied = 0;
};

// Makes GStreamer slot players.
class GstSlotPlayerFactory final : public SlotPlayerFactory {
public:
    std::unique_ptr<SlotPlayer> makePlayer() override { return std::make_unique<GstSlotPlayer>(); }
};

} // namespace palvine
