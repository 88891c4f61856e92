#include "PalvineKit/RoomScreen/NativeMacPlayTray.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomPlayRouter.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "Platform/UserDefaults.h"

namespace palvine {

MacRoomPlayCatalog RoomView::playCatalog()
{
    MacRoomPlayCatalog catalog;
    catalog.model = m_model;
    catalog.context = m_context;
    catalog.reduceMotion = ViewEnvironment::values(this).reduceMotion;
    const QPointer<RoomView> self(this);
    const auto hideCardsKey = QStringLiteral("palvine.mac.hideRoomCards");
    if (m_model) {
        catalog.roomEntries = MacRoomPlayCatalog::roomOptions(
            *m_model,
            {[self, hideCardsKey] { return self && self->defaults().boolValue(hideCardsKey).value_or(false); },
             [self, hideCardsKey](bool value) {
                 if (self)
                     self->defaults().setBool(hideCardsKey, value);
             }});
    }
    catalog.life = [self](const QString& page) {
        if (self)
            self->requestRoomPage(page);
    };
    catalog.photo = [self] {
        if (self)
            self->presentPhoto();
    };
    catalog.conversation = [self] {
        if (self && self->m_context)
            self->m_context->setInspectorVisible(true);
    };
    catalog.memories = [self] {
        if (self && self->m_context)
            self->m_context->setDestination(MacWindowContext::Destination::memories);
    };
    // The voice call lives outside the room view; the window opens it.
    catalog.voiceCall = [self] {
        if (self)
            emit self->roomFeatureRequested(QStringLiteral("voiceCall"));
    };
    catalog.mainRoom = true;
    return catalog;
}

void RoomView::updatePlayTray()
{
    if (!m_model || !m_context || !m_playRouter->trayShown()) {
        delete m_playTray;
        m_playTray = nullptr;
        return;
    }
    const MacRoomPlayCatalog catalog = playCatalog();
    NativeMacPlayTray::Options options;
    options.compact = RoomPlayRouter::trayCompact(height());
    options.playingKind = m_core ? m_core->currentKind() : std::nullopt;
    options.busyReason = catalog.blockReason();
    if (!options.busyReason)
        options.busyReason = m_model->roomEngine().reactionNotice();
    const QPointer<RoomView> self(this);
    options.close = [self] {
        if (self)
            self->m_playRouter->closePlayTray();
    };
    if (m_playTray) {
        m_playTray->setPlay(catalog.spacePlay(), std::move(options));
        return;
    }
    m_playTray = new NativeMacPlayTray(catalog.spacePlay(), std::move(options), this);
    m_playTray->show();
}

void RoomView::layoutPlayTray()
{
    if (!m_playTray)
        return;
    const int trayHeight = m_playTray->sizeHint().height();
    m_playTray->setGeometry(0, height() - trayHeight, width(), trayHeight);
    m_playTray->raise();
}

} // namespace palvine
