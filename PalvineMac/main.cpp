#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Shell/MacMainWindow.h"
#include "Platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("palvine"));
    QApplication::setOrganizationName(QStringLiteral("palvine"));
    palvine::TerminationSignals::install();

    // The one application model; the signed-in account and its companions come back at start.
    palvine::MacAppModel model(palvine::MacAppModel::Options{});
    model.restore();

    palvine::MacMainWindow window;
    window.show();
    return QApplication::exec();
}
