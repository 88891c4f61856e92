#include "Platform/TerminationSignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

// The widget host. It runs until the session ends or it is asked to quit (SIGTERM, or --exit-after-start).
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("palvine-widgets"));
    QApplication::setOrganizationName(QStringLiteral("palvine"));
    QApplication::setQuitOnLastWindowClosed(false);
    palvine::TerminationSignals::install();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption exitAfterStart(QStringLiteral("exit-after-start"),
                                            QStringLiteral("Start, then exit cleanly."));
    parser.addOption(exitAfterStart);
    parser.process(app);

    if (parser.isSet(exitAfterStart))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
