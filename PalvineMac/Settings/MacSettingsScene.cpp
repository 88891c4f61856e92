#include "PalvineMac/Settings/MacSettingsScene.h"
#include "PalvineMac/SignIn/MacLegalPage.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace palvine {

MacSettingsScene::MacSettingsScene(MacAppModel& model, SettingsView::Services services, QObject* parent)
    : QObject(parent), m_model(model), m_services(std::move(services))
{
}

MacSettingsScene::~MacSettingsScene()
{
    delete m_window;
}

QWidget* MacSettingsScene::open(std::optional<QString> tab)
{
    if (!m_window) {
        auto* window = new QWidget;
        window->setObjectName(QStringLiteral("settings.window"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(NativeCopy::text(QStringLiteral("mac.settings.title"), NativeCopy::locale()));
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new SettingsView(m_model, m_services, std::move(tab), window));
        window->setFixedSize(SettingsView::frameSize);
        m_window = window;
    } else if (tab) {
        if (auto* view = m_window->findChild<SettingsView*>())
            view->setSelectedTab(*tab);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

SettingsView::Services MacSettingsScene::desktopServices(MacAppModel& model)
{
    SettingsView::Services services;
    QString desktopID = QGuiApplication::desktopFileName();
    if (desktopID.isEmpty())
        desktopID = QStringLiteral("app.palvine.Palvine");
    services.loginItem.emplace(desktopID, QStringLiteral("Palvine"), QCoreApplication::applicationFilePath());
    QPointer<MacAppModel> owner(&model);
    services.clearMediaCache = [owner]() -> QCoro::Task<void> { return clearMediaCache(owner.data()); };
    services.openLegal = [owner](const QString& rawValue) {
        if (const std::optional<MacLegalPage::Kind> kind = MacLegalPage::kind(rawValue); kind && owner)
            MacLegalPage::open(*kind, owner->configuration().baseURL);
    };
    return services;
}

QCoro::Task<void> MacSettingsScene::clearMediaCache(MacAppModel* model)
{
    if (!model)
        co_return;
    model->stopReply();
    if (const std::shared_ptr<MediaCache>& media = model->client().savedMedia())
        media->clear();
    const std::optional<QString> selected = model->selectedID();
    if (!selected)
        co_return;
    for (const MacCompanion& companion : model->companions()) {
        if (companion.id() == *selected) {
            co_await model->openCompanion(companion);
            co_return;
        }
    }
}

} // namespace palvine
