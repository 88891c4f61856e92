#include "Platform/TerminationSignals.h"

#include "Platform/Log.h"
#include "Platform/PlatformError.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logTermination, "Platform", "Termination")

constexpr int kSignals[] = {SIGTERM, SIGINT};

// Written only by the handler's write end and read by the main thread; -1 while not installed.
int g_pipe[2] = {-1, -1};
TerminationSignals* g_instance = nullptr;

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[1] >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void TerminationSignals::install()
{
    auto* application = QCoreApplication::instance();
    Q_ASSERT(application);
    if (!application || g_instance)
        return;
    g_instance = new TerminationSignals(application);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0)
        throw PlatformError(QStringLiteral("Cannot create the termination socket pair: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action{};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a second signal ends a program whose shutdown hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_instance = nullptr;
}

void TerminationSignals::drain()
{
    unsigned char byte = 0;
    int last = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last == 0)
        return;
    qCInfo(logTermination) << "quit signal=" << last;
    emit received(last);
    QCoreApplication::quit();
    // quit() lets windows refuse to close; a termination request cannot be refused.
    QCoreApplication::exit(0);
}

} // namespace palvine
