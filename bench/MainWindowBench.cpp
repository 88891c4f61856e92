// From the sign-in answer to the first paint of the main window with the companion's room, against
// the local service on loopback, beside a bare Qt window with one label. Runs offscreen unless a
// display is set.
#include "BenchRatioReporter.h"

#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineModels/Account/AuthUser.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "tools/localservice/core/Certificate.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace {

// Waits until a widget named `name` below `root` has painted once.
class PaintProbe : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// False when `done` did not hold within ten seconds.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 10'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

QByteArray sessionAnswer()
{
    return QByteArrayLiteral(R"({"session":{"id":"ses_bench"},"user":{"id":"user_ada","email":"ada@example.com",)"
                             R"("name":"Ada Park","age_confirmed_at":"2024-04-28T09:00:00Z",)"
                             R"("ai_data_consent_at":"2026-11-02T10:00:00Z","ai_data_consent_version":"2026-11"}})");
}

bool run(QCoro::Task<void> task)
{
    bool finished = false;
    QCoro::connect(std::move(task), qApp, [&finished] { finished = true; });
    return waitUntil([&finished] { return finished; });
}

void bareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        auto* label = new QLabel(QStringLiteral("Palvine"), &window);
        window.setCentralWidget(label);
        window.resize(1280, 800);
        PaintProbe probe;
        label->installEventFilter(&probe);
        window.show();
        waitUntil([&] { return probe.painted; });
    }
}

void signedInMainWindow(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::optional<palvine::localservice::Certificate> certificate =
        palvine::localservice::Certificate::create(folder.path());
    if (!certificate) {
        state.SkipWithError("no certificate for the local service");
        return;
    }
    palvine::localservice::LocalService service;
    service.useTls(certificate->certificate, certificate->key);
    if (service.listen() == 0) {
        state.SkipWithError("the local service did not start");
        return;
    }
    service.route("GET", QStringLiteral("/api/auth/get-session"),
                  palvine::localservice::Answer::json(200, sessionAnswer()));
    service.route(
        "GET", QStringLiteral("/api/companions"),
        palvine::localservice::Answer::json(
            200, QByteArrayLiteral(
                     R"({"pets":[{"id":"pet_mochi","name":"Mochi","personality":"calm","scene_id":"living_room",)"
                     R"("state":{"affection":40,"streak_days":1,"touches_day":"","touches_today":0},"settings":{},)"
                     R"("created_at":"2024-04-28T09:30:00Z","day_count":12,"resolved_kit":"dog"}]})")));
    service.route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                  palvine::localservice::Answer::json(
                      200, palvine::localservice::fixtureBytes(palvine::localservice::Fixtures::defaultFolder(),
                                                               QStringLiteral("companion-detail.json"))));
    const palvine::AppConfiguration configuration{service.baseUrl(), QStringLiteral("bench"), {}};
    const auto store = std::make_shared<palvine::SystemCredentialStore>(QStringLiteral("palvine-bench-main-window"));
    if (!run(store->save(QStringLiteral("bench-token")))) {
        state.SkipWithError("the keychain did not keep the token");
        return;
    }
    for (auto _ : state) {
        palvine::MacSessionServices services(configuration, store, {certificate->certificate});
        palvine::MacMainWindow window(services);
        window.show();
        QCoreApplication::processEvents();
        PaintProbe probe;
        QElapsedTimer timer;
        // Timed from the sign-in answer: the window turns to the workspace and opens the first companion.
        QObject::connect(&services.auth(), &palvine::AuthSession::userChanged, &window, [&timer] {
            if (!timer.isValid())
                timer.start();
        });
        auto* auth = &services.auth();
        QCoro::connect(auth->restore(), &window, [](const std::optional<palvine::AuthUser>&) {});
        QWidget* room = nullptr;
        const bool shown = waitUntil([&] {
            if (!room) {
                room = window.findChild<QWidget*>(QStringLiteral("room.place"));
                if (room) {
                    room->installEventFilter(&probe);
                    room->update();
                }
            }
            return probe.painted;
        });
        if (!shown) {
            state.SkipWithError("the main window never showed the companion's room");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(bareWindow)->Name("first_painted_main_window/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(signedInMainWindow)
    ->Name("first_painted_main_window/signed_in")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
