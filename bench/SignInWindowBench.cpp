// Start of the sign-in window to its first paint, beside a bare Qt window with one label, and the
// process's resident memory once the sign-in window is up. Runs offscreen unless a display is set.
#include "BenchRatioReporter.h"

#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineTransport/Transport/CredentialStore.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>

#include <memory>

namespace {

// Waits until `widget` has painted once.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void waitForPaint(QWidget* window, QWidget* painted)
{
    PaintProbe probe(painted);
    window->show();
    while (!probe.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void bareWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        auto* label = new QLabel(QStringLiteral("Palvine"), &window);
        window.setCentralWidget(label);
        window.resize(880, 550);
        waitForPaint(&window, label);
    }
}

void signInWindow(benchmark::State& state)
{
    const palvine::AppConfiguration configuration{
        QUrl(QStringLiteral("https://api.palvine.test/")), QStringLiteral("bench"), {}};
    for (auto _ : state) {
        // The keychain is first read when a session check or sign-in runs, never while the window opens.
        palvine::MacSessionServices services(configuration,
                                             std::make_shared<palvine::SystemCredentialStore>(QStringLiteral("bench")));
        palvine::MacMainWindow window(services);
        waitForPaint(&window, window.findChild<QWidget*>(QStringLiteral("login.surface")));
    }
    state.counters["resident_MB"] = residentMegabytes();
}

} // namespace

BENCHMARK(bareWindow)->Name("first_painted_window/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(signInWindow)->Name("first_painted_window/signin")->Unit(benchmark::kMillisecond);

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
