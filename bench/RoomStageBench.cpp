// Paint time per frame of the companion's room at rest, its idle clip playing on the stage through
// the real playback core, beside painting the same frame bare into a widget of the same size. Also
// counts the room's other layers painted per frame: at rest only the video area repaints. Runs
// offscreen unless a display is set; needs ffmpeg and the keychain daemon of scripts/test.
#include "BenchRatioReporter.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomPlayback.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineMedia/Stage/CompanionStage.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/UserDefaults.h"
#include "tools/localservice/core/Certificate.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

using namespace palvine;
using localservice::Answer;

const QSize roomSize(960, 540);

// False when `done` did not hold within thirty seconds.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 30'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

template <typename T> bool run(QCoro::Task<T> task)
{
    bool finished = false;
    QCoro::connect(std::move(task), qApp, [&finished](auto&&...) { finished = true; });
    return waitUntil([&finished] { return finished; });
}

QByteArray sessionAnswer()
{
    return QByteArrayLiteral(R"({"session":{"id":"ses_bench"},"user":{"id":"user_ada","email":"ada@example.com",)"
                             R"("name":"Ada Park","age_confirmed_at":"2024-04-28T09:00:00Z",)"
                             R"("ai_data_consent_at":"2026-11-02T10:00:00Z","ai_data_consent_version":"2026-11"}})");
}

const QStringList filmedKinds = {QStringLiteral("idle"), QStringLiteral("touch_head"), QStringLiteral("happy")};

// The fixture companion with a filmed pack of one 1280x720 living-room scene served by `base`.
QJsonObject filmedDetail(const QString& base)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonArray clips;
    for (const QString& kind : filmedKinds)
        clips.append(
            QJsonObject{{"kind", kind}, {"status", "ready"}, {"url", base + "api/pet-assets/" + kind + ".mp4"}});
    const QJsonObject scene{{"id", "living_base"},
                            {"room_id", "living_room"},
                            {"look_id", "base"},
                            {"width", 1280},
                            {"height", 720},
                            {"clips", clips},
                            {"zones", QJsonObject{{"head", QJsonArray{0.3, 0.05, 0.4, 0.3}}}}};
    detail.insert("pack", QJsonObject{{"pet", QJsonObject()},
                                      {"hub", QJsonObject{{"width", 1280}, {"height", 720}}},
                                      {"clips", QJsonArray()},
                                      {"mode", "film"},
                                      {"scenes", QJsonArray{scene}},
                                      {"interactions", QJsonArray()}});
    return detail;
}

// Counts paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The signed-in model of the fixture companion with its room on screen and its idle clip playing.
class Room {
public:
    static Room* shared()
    {
        static bool tried = false;
        if (!tried) {
            tried = true;
            instance = std::make_unique<Room>();
            if (!instance->start())
                instance.reset();
        }
        return instance.get();
    }
    static inline std::unique_ptr<Room> instance;

    bool start()
    {
        const QString clip = m_folder.filePath(QStringLiteral("idle.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc2=s=1280x720:d=4:r=30"),
                      QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), clip});
        if (!ffmpeg.waitForFinished(120'000) || ffmpeg.exitCode() != 0)
            return false;
        m_certificate = localservice::Certificate::create(m_folder.path());
        if (!m_certificate)
            return false;
        m_service.useTls(m_certificate->certificate, m_certificate->key);
        QString error;
        if (!localservice::Fixtures::install(m_service, localservice::Fixtures::defaultFolder(), &error) ||
            m_service.listen() == 0)
            return false;
        const QString base = m_service.baseUrl().toString();
        m_service.route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        m_service.route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        Answer::json(200, QJsonValue(filmedDetail(base))));
        // Scene media is fetched through public routes only, which cannot trust this service's
        // certificate; the clips wait in the media cache as a fetch would leave them.
        QFile file(clip);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        MediaCache cache(QStringLiteral("scene-media"), MediaCache::maximumStoreBytes);
        for (const QString& kind : filmedKinds)
            cache.store(bytes, QUrl(base + QStringLiteral("api/pet-assets/") + kind + QStringLiteral(".mp4")));

        m_store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-bench-room-stage"));
        if (!run(m_store->save(QStringLiteral("bench-token"))))
            return false;
        const APIConfiguration api(m_service.baseUrl(), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {m_certificate->certificate};
        m_auth = std::make_shared<AuthSession>(api, m_store, sessionOptions);
        PalvineClient::Options clientOptions;
        clientOptions.trustedCertificates = {m_certificate->certificate};
        clientOptions.localStateRoot = m_folder.filePath(QStringLiteral("state"));
        m_client = std::make_unique<PalvineClient>(api, m_auth, clientOptions);
        m_defaults = std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{m_service.baseUrl(), QStringLiteral("bench"), std::nullopt};
        options.client = m_client.get();
        options.defaults = m_defaults.get();
        auto made = RoomPlayback::makeModel(options);
        m_model = std::move(made.model);
        m_core = std::move(made.core);
        if (!run(m_model->restore()))
            return false;
        m_view = std::make_unique<RoomView>(*m_model, m_context);
        m_view->resize(roomSize);
        m_view->show();
        return waitUntil([this] { return m_core->current() >= 0 && !frame().isNull(); }) && !m_view->showsBackdrop();
    }

    RoomView& view() { return *m_view; }
    CompanionStage* stage() const { return m_view->findChild<CompanionStage*>(); }

    // The frame the stage shows now.
    QImage frame() const
    {
        const int current = m_core->current();
        if (current < 0)
            return {};
        return m_core->playerSlots()[size_t(current)].player->currentFrame();
    }

    ~Room()
    {
        m_view.reset();
        m_model.reset();
        if (m_store)
            run(m_store->save(std::nullopt));
    }

private:
    QTemporaryDir m_folder;
    std::optional<localservice::Certificate> m_certificate;
    localservice::LocalService m_service;
    std::shared_ptr<SystemCredentialStore> m_store;
    std::shared_ptr<AuthSession> m_auth;
    std::unique_ptr<PalvineClient> m_client;
    std::unique_ptr<UserDefaults> m_defaults;
    std::shared_ptr<CompanionPlaybackCore> m_core;
    std::unique_ptr<MacAppModel> m_model;
    MacWindowContext m_context;
    std::unique_ptr<RoomView> m_view;
};

// A widget that paints one picture over its whole area.
class BareFrame final : public QWidget {
public:
    explicit BareFrame(QImage frame) : m_frame(std::move(frame)) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_frame);
    }

private:
    QImage m_frame;
};

void bareFrame(benchmark::State& state)
{
    Room* room = Room::shared();
    if (!room) {
        state.SkipWithError("the room never played its idle clip");
        return;
    }
    BareFrame widget(room->frame());
    widget.resize(room->stage()->size());
    widget.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        widget.repaint();
}

// The stage repaints as a new frame arrives; the layers above it repaint where they overlap it.
void roomFrame(benchmark::State& state)
{
    Room* room = Room::shared();
    if (!room) {
        state.SkipWithError("the room never played its idle clip");
        return;
    }
    CompanionStage* stage = room->stage();
    PaintCounter others;
    room->view().installEventFilter(&others);
    for (QWidget* child : room->view().findChildren<QWidget*>()) {
        if (child != stage && !stage->isAncestorOf(child))
            child->installEventFilter(&others);
    }
    QCoreApplication::processEvents();
    others.paints = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        stage->repaint();
        ++frames;
    }
    state.counters["other_paints_per_frame"] = double(others.paints) / double(std::max<qint64>(frames, 1));
}

} // namespace

BENCHMARK(bareFrame)->Name("stage_frame/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(roomFrame)->Name("stage_frame/room")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Room::instance.reset();
    return 0;
}
