#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomPageNames.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Rooms/NativeRoomTool.h"

namespace palvine {

void RoomView::requestRoomPage(const QString& page)
{
    if (!m_context)
        return;
    if (!RoomPageNames::isKnown(page))
        return;
    if (RoomPageNames::isStageKind(page)) {
        m_composerPlay = false;
        m_context->openPlayTray();
        return;
    }
    if (m_context->playPresented()) {
        // Opened once the play sheet has gone.
        m_nextLifePage = page;
        m_context->setPlayPresented(false);
        return;
    }
    openRoomPage(page);
}

void RoomView::openRoomPage(const QString& page)
{
    if (!m_context || !RoomPageNames::isKnown(page))
        return;
    if (RoomPageNames::isStageKind(page)) {
        m_context->openPlayTray();
    } else if (RoomPageNames::isFeature(page)) {
        emit roomFeatureRequested(page);
    } else if (const std::optional<QString> room = RoomPageNames::placeRoom(page)) {
        m_roomsPicked = room;
        if (m_lifePage == QLatin1String("rooms"))
            presentLifeSheet();
        setLifePage(QStringLiteral("rooms"));
    } else if (page == QLatin1String("rooms")) {
        setLifePage(page);
    } else {
        // The life workspace shows the other pages; it opens its own sheet.
        emit lifeWorkspaceRequested(page);
    }
}

void RoomView::playSheetDismissed()
{
    if (const std::optional<QString> page = std::exchange(m_nextLifePage, std::nullopt))
        openRoomPage(*page);
}

void RoomView::takeRoomPage()
{
    if (!m_onScreen || !m_context || !m_context->roomPage())
        return;
    const QString page = *m_context->roomPage();
    m_context->setRoomPage(std::nullopt);
    requestRoomPage(page);
}

void RoomView::takeRoomTool()
{
    if (!m_onScreen || !m_context || !m_context->roomTool())
        return;
    const std::optional<NativeRoomTool> tool = NativeRoomTool::fromRawValue(*m_context->roomTool());
    m_context->setRoomTool(std::nullopt);
    if (tool)
        requestRoomPage(tool->page());
}

void RoomView::contextChanged()
{
    if (!m_context)
        return;
    takeRoomPage();
    takeRoomTool();
    const bool playPresented = m_context->playPresented();
    if (std::exchange(m_seenPlayPresented, playPresented) && !playPresented)
        playSheetDismissed();
    refresh();
}

void RoomView::modelChanged()
{
    if (!m_model)
        return;
    if (m_model->selectedID() != m_seenSelection) {
        m_seenSelection = m_model->selectedID();
        selectionChanged();
    }
    const std::optional<QString> account = m_model->user() ? std::optional(m_model->user()->id) : std::nullopt;
    if (account != m_seenAccount) {
        m_seenAccount = account;
        accountChanged();
    }
    const std::optional<QString> last =
        m_model->messages().isEmpty() ? std::nullopt : std::optional(m_model->messages().last().id);
    if (last != m_seenLastMessage) {
        m_seenLastMessage = last;
        lastMessageChanged();
    }
    updateExchange();
    refresh();
    runTasks();
}

void RoomView::selectionChanged()
{
    m_hoverPoint.reset();
    m_hoverZone.reset();
    m_hoverQuery = QUuid::createUuid();
    m_hoverThrottle = {};
    m_goodnight = false;
    accountChanged();
}

void RoomView::accountChanged()
{
    if (m_context && m_context->playTrayPresented())
        m_context->setPlayTrayPresented(false);
    // The rooms page belongs to one companion; other life pages stay open.
    if (m_lifePage == QLatin1String("rooms"))
        setLifePage(std::nullopt);
}

void RoomView::setLifePage(std::optional<QString> page)
{
    if (page == m_lifePage)
        return;
    const std::optional<QString> old = std::exchange(m_lifePage, std::move(page));
    lifePageChanged(old);
}

void RoomView::lifePageChanged(const std::optional<QString>& old)
{
    const bool owns = ownsPlayback();
    if (m_lifePage) {
        if (m_model)
            m_model->stopReply();
        // The sheet has the sound to itself while it is up.
        if (owns && m_core && !old)
            m_core->suspend();
        presentLifeSheet();
    } else if (old) {
        if (owns && m_core && !ViewEnvironment::values(this).reduceMotion)
            m_core->resume();
        presentLifeSheet();
    }
    refresh();
}

} // namespace palvine
