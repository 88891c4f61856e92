#include "tools/localservice/core/Certificate.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace palvine::localservice;

namespace {

int signalSockets[2] = {-1, -1};

// Only writes a byte: the event loop reads it and quits outside the signal handler.
void onTerminationSignal(int)
{
    const char byte = 1;
    if (::write(signalSockets[1], &byte, 1) < 0) {
        // Nothing else is safe to do in a signal handler.
    }
}

bool watchTerminationSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        if (::read(signalSockets[0], &byte, 1) >= 0)
            app.quit();
    });
    struct sigaction action{};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

int failWith(const QString& message)
{
    std::fprintf(stderr, "palvine-localservice: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("palvine-localservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A local stand-in of the online service, for development and tests."));
    parser.addHelpOption();
    const QCommandLineOption hostOption(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.2"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Folder of fixture files."),
                                            QStringLiteral("folder"), Fixtures::defaultFolder());
    const QCommandLineOption certificateOption(
        QStringLiteral("certificate-dir"),
        QStringLiteral("Make the run's certificate.pem and key.pem in this folder and serve HTTPS."),
        QStringLiteral("folder"));
    const QCommandLineOption plainOption(QStringLiteral("plain-http"), QStringLiteral("Serve plain HTTP."));
    const QCommandLineOption addressOption(QStringLiteral("address-file"),
                                           QStringLiteral("Write the service's address here once listening."),
                                           QStringLiteral("file"));
    parser.addOptions({hostOption, portOption, fixturesOption, certificateOption, plainOption, addressOption});
    parser.process(app);

    QHostAddress host;
    if (!host.setAddress(parser.value(hostOption)))
        return failWith(QStringLiteral("--host needs an IP address, not \"%1\"").arg(parser.value(hostOption)));
    bool portIsNumber = false;
    const uint port = parser.value(portOption).toUInt(&portIsNumber);
    if (!portIsNumber || port > 65535)
        return failWith(QStringLiteral("--port needs a number from 0 to 65535"));
    if (parser.isSet(certificateOption) == parser.isSet(plainOption))
        return failWith(QStringLiteral("give exactly one of --certificate-dir and --plain-http"));

    LocalService service;
    QObject::connect(&service, &LocalService::requestAnswered, &service,
                     [](const RecordedRequest& request, int status) {
                         std::fprintf(stderr, "request method=%s path=%s status=%d\n", request.method.constData(),
                                      request.path.constData(), status);
                     });

    QString error;
    if (!Fixtures::install(service, parser.value(fixturesOption), &error))
        return failWith(error);
    installFilmPack(service, parser.value(fixturesOption));
    if (parser.isSet(certificateOption)) {
        const auto certificate = Certificate::create(parser.value(certificateOption), &error);
        if (!certificate)
            return failWith(error);
        service.useTls(certificate->certificate, certificate->key);
    }
    if (!watchTerminationSignals(app))
        return failWith(QStringLiteral("cannot watch termination signals"));
    if (service.listen(host, static_cast<quint16>(port)) == 0)
        return failWith(QStringLiteral("cannot listen on %1 port %2").arg(host.toString()).arg(port));

    const QByteArray address = service.baseUrl().toString().toUtf8();
    if (parser.isSet(addressOption)) {
        // Written whole or not at all, so a reader never sees half an address.
        QSaveFile file(parser.value(addressOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(address) != address.size() || !file.commit())
            return failWith(QStringLiteral("cannot write %1: %2").arg(parser.value(addressOption), file.errorString()));
    }
    std::fprintf(stderr, "palvine-localservice: listening at %s\n", address.constData());

    return QCoreApplication::exec();
}
