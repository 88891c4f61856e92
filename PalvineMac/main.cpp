#include "PalvineMac/Shell/MacMainWindow.h"
#include "Platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("palvine"));
    QApplication::setOrganizationName(QStringLiteral("palvine"));
    palvine::TerminationSignals::install();

    palvine::MacMainWindow window;
    window.show();
    return QApplication::exec();
}
