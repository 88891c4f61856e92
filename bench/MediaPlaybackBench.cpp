// The stage playing a companion loop beside a bare GStreamer decode of the same clip, and the first
// frame after play beside a bare pipeline's first sample. CPU time is the whole process's.
#include <gst/gst.h>

#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineMedia/Stage/CompanionStage.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Scenes/SceneWalkPlan.h"
#include "PalvineModels/Sound/CompanionSoundCue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>

namespace {

using namespace palvine;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

struct Clips {
    QTemporaryDir dir;
    QString h264;
    QString alpha;

    Clips()
    {
        h264 = dir.filePath(s("idle720.mp4"));
        alpha = dir.filePath(s("alpha640.webm"));
        make({s("-f"), s("lavfi"), s("-i"), s("color=c=blue:s=1280x720:d=2:r=30"), s("-f"), s("lavfi"), s("-i"),
              s("color=c=white:s=80x80:r=30"), s("-filter_complex"), s("[0][1]overlay=x='n*8':y=320:shortest=1"),
              s("-c:v"), s("libx264"), s("-pix_fmt"), s("yuv420p"), s("-g"), s("30"), h264});
        make({s("-f"),
              s("lavfi"),
              s("-i"),
              s("color=c=black@0.0:s=640x640:d=2:r=30,format=yuva420p"),
              s("-f"),
              s("lavfi"),
              s("-i"),
              s("color=c=white:s=80x80:r=30,format=yuva420p"),
              s("-filter_complex"),
              s("[0][1]overlay=x='n*8':y=280:shortest=1,format=yuva420p"),
              s("-c:v"),
              s("libvpx-vp9"),
              s("-pix_fmt"),
              s("yuva420p"),
              s("-auto-alt-ref"),
              s("0"),
              s("-deadline"),
              s("realtime"),
              s("-cpu-used"),
              s("8"),
              alpha});
    }

    static void make(const QStringList& arguments)
    {
        QProcess ffmpeg;
        ffmpeg.start(s("ffmpeg"), QStringList{s("-loglevel"), s("error"), s("-y")} + arguments);
        ffmpeg.waitForFinished(120000);
    }
};

Clips& clips()
{
    static Clips instance;
    return instance;
}

class NoPlanner final : public CompanionPlaybackPlanning {
public:
    QCoro::Task<PlaybackCutPlan> cutPlan(std::optional<PlaybackCutSource>, qint64) override
    {
        co_return PlaybackCutPlan{s("now"), std::nullopt, std::nullopt, std::nullopt};
    }
    QCoro::Task<SceneWalkPlan> sceneWalkPlan(ClientScene, bool, bool, bool) override { co_return SceneWalkPlan(); }
    QCoro::Task<QList<CompanionSoundCue>> soundPlan(QString, ClientClip, QList<JSONValue>) override
    {
        co_return QList<CompanionSoundCue>();
    }
};

// Runs the event loop, sleeping between events, for `milliseconds`.
void runEvents(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Plays the file once through a bare pipeline to a synchronised fake sink; answers the time to the
// first sample in ms when `firstSampleOnly`.
double bareRun(const QString& path, bool firstSampleOnly)
{
    GstSlotPlayer::ensureInitialised();
    const QByteArray location = path.toUtf8();
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* decode = gst_element_factory_make("decodebin", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(source, "location", location.constData(), nullptr);
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, decode, sink, nullptr);
    gst_element_link(source, decode);
    g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer target) {
                         GstPad* sinkPad = gst_element_get_static_pad(GST_ELEMENT(target), "sink");
                         if (!gst_pad_is_linked(sinkPad))
                             gst_pad_link(pad, sinkPad);
                         gst_object_unref(sinkPad);
                     }),
                     sink);
    static std::atomic<bool> sampled;
    sampled = false;
    g_signal_connect(sink, "handoff", G_CALLBACK(+[](GstElement*, GstBuffer*, GstPad*, gpointer) { sampled = true; }),
                     nullptr);
    QElapsedTimer timer;
    timer.start();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    double result = 0;
    if (firstSampleOnly) {
        while (!sampled)
            QThread::usleep(200);
        result = double(timer.nsecsElapsed()) / 1e6;
    } else {
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* message =
            gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (message)
            gst_message_unref(message);
        gst_object_unref(bus);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return result;
}

struct Stage {
    std::unique_ptr<CompanionPlaybackCore> core;
    std::unique_ptr<CompanionStage> stage;
    QImage canvas;
    int painted = 0;

    explicit Stage(const QString& path)
    {
        CompanionPlaybackCore::Style style;
        style.notReady = [] { return std::make_exception_ptr(std::runtime_error("not ready")); };
        core = std::make_unique<CompanionPlaybackCore>(std::make_shared<NoPlanner>(), style,
                                                       std::make_shared<GstSlotPlayerFactory>());
        core->setFiles({{s("idle"), QUrl::fromLocalFile(path)}});
        core->claim(QUuid::createUuid(), false);
        stage = std::make_unique<CompanionStage>(core.get());
        canvas = QImage(QSize(1280, 720), QImage::Format_ARGB32_Premultiplied);
        // What a visible stage does on each new frame: paint it.
        QObject::connect(core.get(), &CompanionPlaybackCore::stageChanged, core.get(), [this] {
            QPainter painter(&canvas);
            stage->paintStage(painter, canvas.rect());
            ++painted;
        });
    }

    // Until the clip is visible.
    bool play()
    {
        bool done = false;
        CompanionPlayback::PlayOptions options;
        options.immediate = true;
        [](CompanionPlaybackCore* core, CompanionPlayback::PlayOptions options, bool* done) -> QCoro::Task<void> {
            try {
                co_await core->play(s("idle"), options);
            } catch (...) {
            }
            *done = true;
        }(core.get(), options, &done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return core->current() >= 0;
    }
};

void playRaw(benchmark::State& state, const QString& path)
{
    for (auto _ : state)
        bareRun(path, false);
}

void playStage(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        Stage stage(path);
        stage.play();
        runEvents(2000);
        state.counters["frames"] = stage.painted;
    }
}

void firstRaw(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(bareRun(clips().h264, true) / 1000);
}

void firstStage(benchmark::State& state)
{
    for (auto _ : state) {
        Stage stage(clips().h264);
        QElapsedTimer timer;
        timer.start();
        stage.play();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// CPU time ratios for the playback groups, real time for the first frame.
class MediaRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                m_cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
                m_real[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::cout << "\nratio to the raw baseline (playback: process CPU time; first frame: wall time):\n";
        for (const auto& [name, cpu] : m_cpu) {
            const auto slash = name.find('/');
            if (slash == std::string::npos || name.substr(slash + 1).rfind("raw", 0) == 0)
                continue;
            const std::string group = name.substr(0, slash);
            std::string baseline;
            for (const auto& [other, time] : m_cpu) {
                if (other.rfind(group + "/raw", 0) == 0)
                    baseline = other;
            }
            if (baseline.empty())
                continue;
            const bool wall = group == "first_frame";
            const double ratio = wall ? m_real[name] / m_real[baseline] : cpu / m_cpu[baseline];
            std::cout << "  " << group << ": " << ratio << "x";
            if (wall)
                std::cout << " (" << m_real[name] << " ms against " << m_real[baseline] << " ms)";
            std::cout << "\n";
        }
    }

private:
    std::map<std::string, double> m_cpu;
    std::map<std::string, double> m_real;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    clips();
    benchmark::RegisterBenchmark("idle_720p30_h264/raw", [](benchmark::State& state) { playRaw(state, clips().h264); })
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("idle_720p30_h264/stage",
                                 [](benchmark::State& state) { playStage(state, clips().h264); })
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("vp9_alpha_640/raw", [](benchmark::State& state) { playRaw(state, clips().alpha); })
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("vp9_alpha_640/stage",
                                 [](benchmark::State& state) { playStage(state, clips().alpha); })
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("first_frame/raw", firstRaw)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("first_frame/stage", firstStage)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    MediaRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
