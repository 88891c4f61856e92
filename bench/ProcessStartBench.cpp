// The whole `palvine` program from its start to the first paint of its sign-in window, against the
// local service program in a home of its own, beside a bare Qt window program (this program run with
// "--bare-window") started the same way; and the program's resident memory at that paint. Both report
// their first paint on standard output and quit. Runs offscreen unless a display is set; needs the
// keychain daemon of scripts/test and a development build of the programs.
#include "BenchRatioReporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("0");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first();
    }
    return QByteArrayLiteral("0");
}

// The baseline program: one window with one label, reporting its first paint as the application does.
class BarePaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                const QByteArray line = "first_paint rss_kb=" + residentKilobytes() + '\n';
                std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_painted = false;
};

int bareWindowProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("Palvine"), &window);
    window.setCentralWidget(label);
    window.resize(880, 550);
    BarePaint probe;
    label->installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

// The local service program on loopback with its own certificate, as scripts/run starts it.
class ServiceProgram {
public:
    bool start()
    {
        m_process.setProgram(QStringLiteral(PALVINE_LOCALSERVICE_PROGRAM));
        m_process.setArguments({QStringLiteral("--host"), QStringLiteral("127.0.0.2"), QStringLiteral("--port"),
                                QStringLiteral("0"), QStringLiteral("--fixtures"),
                                QStringLiteral(PALVINE_SOURCE_DIR "/tools/localservice/fixtures"),
                                QStringLiteral("--certificate-dir"), m_folder.path(), QStringLiteral("--address-file"),
                                m_folder.filePath(QStringLiteral("address"))});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        QElapsedTimer limit;
        limit.start();
        QFile address(m_folder.filePath(QStringLiteral("address")));
        while (limit.elapsed() < 10'000) {
            if (address.open(QIODevice::ReadOnly)) {
                m_address = QString::fromUtf8(address.readAll()).trimmed();
                address.close();
                if (!m_address.isEmpty())
                    return true;
            }
            m_process.waitForFinished(50);
        }
        return false;
    }

    const QString& address() const { return m_address; }
    QString certificate() const { return m_folder.filePath(QStringLiteral("certificate.pem")); }

    ~ServiceProgram()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_address;
};

// Starts `program` in a fresh home until it reports its first paint; answers the resident memory in MB
// then, or a negative number when it never painted.
double timeToFirstPaint(benchmark::State& state, const QString& program, const QStringList& arguments,
                        const QProcessEnvironment& environment)
{
    // One home for the run; its first start, untimed, leaves the caches a desktop keeps between starts
    // (GStreamer's plugin registry, the font cache).
    QTemporaryDir home;
    QProcessEnvironment run = environment;
    run.insert(QStringLiteral("HOME"), home.path());
    run.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    run.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    run.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    const auto start = [&](QByteArray& output) {
        QProcess process;
        process.setProcessEnvironment(run);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        while (!output.contains('\n') && process.waitForReadyRead(20'000))
            output += process.readAllStandardOutput();
        const qint64 elapsed = timer.nsecsElapsed();
        if (!process.waitForFinished(10'000))
            process.kill();
        return elapsed;
    };
    QByteArray first;
    start(first);
    double residentMB = -1;
    for (auto _ : state) {
        QByteArray output;
        const qint64 elapsed = start(output);
        const qsizetype at = output.indexOf("first_paint rss_kb=");
        if (at < 0) {
            state.SkipWithError("the program never reported its first paint");
            return -1;
        }
        residentMB = output.mid(at + 19).trimmed().toDouble() / 1024.0;
        state.SetIterationTime(double(elapsed) / 1e9);
    }
    state.counters["resident_MB"] = residentMB;
    return residentMB;
}

void bareProgram(benchmark::State& state)
{
    timeToFirstPaint(state, QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")},
                     QProcessEnvironment::systemEnvironment());
}

void palvineProgram(benchmark::State& state)
{
    ServiceProgram service;
    if (!service.start()) {
        state.SkipWithError("the local service program did not start");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PalvineAPIBaseURL"), service.address());
    environment.insert(QStringLiteral("PalvineEnvironment"), QStringLiteral("local"));
    environment.insert(QStringLiteral("PALVINE_TRUSTED_CERTIFICATE"), service.certificate());
    environment.insert(QStringLiteral("PALVINE_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("login.surface"));
    timeToFirstPaint(state, QStringLiteral(PALVINE_PROGRAM), {}, environment);
}

} // namespace

BENCHMARK(bareProgram)->Name("process_first_paint/raw")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(palvineProgram)->Name("process_first_paint/signin")->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--bare-window")
        return bareWindowProgram(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
