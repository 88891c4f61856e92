#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/Settings/MacSettingsScene.h"
#include "PalvineMac/Shell/AppConfiguration.h"
#include "PalvineMac/Shell/FirstPaintExit.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/Shell/MacTrayIcon.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineMac/Shell/SingleInstance.h"
#include "Platform/BundleInfo.h"
#include "Platform/TerminationSignals.h"
#include "Platform/UserDefaults.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("palvine"));
    QApplication::setOrganizationName(QStringLiteral("palvine"));
    QApplication::setDesktopFileName(QStringLiteral("app.palvine.Palvine"));
    palvine::TerminationSignals::install();
    palvine::FirstPaintExit::installIfAsked();

    palvine::SingleInstance instance(palvine::BundleInfo::string(QStringLiteral("CFBundleIdentifier"))
                                         .value_or(QStringLiteral("app.palvine.Palvine")));
    if (instance.claim(QApplication::arguments()) == palvine::SingleInstance::Role::handedOver)
        return 0;

    // Closing the last window keeps the application running; a later launch brings a window back.
    QApplication::setQuitOnLastWindowClosed(false);
    palvine::PalvineMacApp::startDesktopServices();
    palvine::PalvineMacApp shell(std::make_unique<palvine::MacSessionServices>(palvine::AppConfiguration::read()));
    QObject::connect(&instance, &palvine::SingleInstance::activated, &shell, &palvine::PalvineMacApp::handOver);
    palvine::MacTrayIcon tray(shell, palvine::UserDefaults::standard());

    // The one application model, which the main windows share, uses the shell's client; the account
    // and its companions come back at start.
    palvine::MacAppModel& model = shell.services().windowGroup().model();
    shell.setRestoreSession([&model] { model.restore(); });
    palvine::MacSettingsScene settings(model, palvine::MacSettingsScene::desktopServices(model));
    shell.setOpenSettings([&settings] { settings.open(); });
    shell.launch(QApplication::arguments());
    return QApplication::exec();
}
