#include "PalvineMac/Shell/MacMainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("palvine"));
    QApplication::setOrganizationName(QStringLiteral("palvine"));

    palvine::MacMainWindow window;
    window.show();
    return QApplication::exec();
}
