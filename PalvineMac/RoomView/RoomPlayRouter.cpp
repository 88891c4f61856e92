#include "PalvineMac/RoomView/RoomPlayRouter.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"

#include <QTimer>

namespace palvine {

RoomPlayRouter::RoomPlayRouter(MacAppModel& model, MacWindowContext& context, Chrome chrome, Hooks hooks,
                               QObject* parent)
    : QObject(parent), m_model(&model), m_context(&context), m_chrome(chrome), m_hooks(std::move(hooks)),
      m_playPresented(context.playPresented())
{
    connect(&context, &MacWindowContext::changed, this, [this] {
        const bool presented = m_context->playPresented();
        const bool closed = m_playPresented && !presented;
        m_playPresented = presented;
        // The surface finishes closing first, as its own dismissal would.
        if (closed)
            QTimer::singleShot(0, this, &RoomPlayRouter::playSheetDismissed);
    });
}

const QStringList& RoomPlayRouter::boardGames()
{
    static const QStringList games{QStringLiteral("four_row"),  QStringLiteral("memory_match"),
                                   QStringLiteral("rps"),       QStringLiteral("balloon"),
                                   QStringLiteral("ducklings"), QStringLiteral("pillows")};
    return games;
}

bool RoomPlayRouter::isStageKind(const QString& id)
{
    return id == QLatin1String("together") || id == QLatin1String("stage") || id == QLatin1String("guide");
}

JSONValue RoomPlayRouter::learnableTarget(const QString& petID)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("companion"))},
                                       {QStringLiteral("pet_id"), JSONValue(petID)},
                                       {QStringLiteral("playbook"), JSONValue(QStringLiteral("skills"))},
                                       {QStringLiteral("learnable"), JSONValue(true)}});
}

RoomPlayRoute RoomPlayRouter::route(const QString& id, Chrome chrome, const std::optional<QString>& selectedID,
                                    bool memorial)
{
    using Kind = RoomPlayRoute::Kind;
    const bool room = chrome == Chrome::room;
    if (room && isStageKind(id))
        return {Kind::playTray, {}};
    if (room && id == QLatin1String("skills.learnable") && selectedID)
        return {Kind::learnableSkills, *selectedID};
    const QLatin1String gamePrefix("game:");
    if (id.startsWith(gamePrefix)) {
        const QString key = id.mid(gamePrefix.size());
        if (!boardGames().contains(key) || (key == QLatin1String("rps") && memorial))
            return {Kind::nothing, {}};
        return {Kind::boardGame, key};
    }
    if (id == QLatin1String("games"))
        return {Kind::playSurface, {}};
    if (id == QLatin1String("chatPhoto"))
        return {Kind::photo, {}};
    if (id == QLatin1String("voiceCall"))
        return {Kind::voiceCall, {}};
    if (id == QLatin1String("focus") && selectedID)
        return {Kind::focusWindow, *selectedID};
    if (id == QLatin1String("goodnight"))
        return {Kind::goodnight, {}};
    const QLatin1String placePrefix("place:");
    if (id.startsWith(placePrefix))
        return {Kind::roomsPage, id.mid(placePrefix.size())};
    return {Kind::lifePage, id};
}

void RoomPlayRouter::openPlayItem(const QString& id)
{
    if (!m_model || !m_context)
        return;
    const RoomPlayRoute target =
        route(id, m_chrome, m_model->selectedID(), m_model->selectedID() && m_model->selectedCompanionIsMemorial());
    using Kind = RoomPlayRoute::Kind;
    switch (target.kind) {
    case Kind::nothing:
        return;
    case Kind::playTray:
        m_context->openPlayTray();
        return;
    case Kind::learnableSkills:
        m_context->setPlayTrayPresented(false);
        if (m_hooks.setUpdateTarget)
            m_hooks.setUpdateTarget(learnableTarget(target.value));
        return;
    case Kind::boardGame:
        setBoardGame(target.value);
        return;
    case Kind::playSurface:
        m_context->setPlayPresented(true);
        return;
    case Kind::photo:
        setPhotoPresented(true);
        return;
    case Kind::voiceCall:
        if (m_hooks.startVoiceCall)
            m_hooks.startVoiceCall();
        return;
    case Kind::focusWindow:
        if (m_hooks.openFocusWindow)
            m_hooks.openFocusWindow(target.value);
        return;
    case Kind::goodnight:
        goodnightNow();
        return;
    case Kind::roomsPage:
        assign(m_roomsPicked, std::optional<QString>(target.value));
        setLifePage(QStringLiteral("rooms"));
        return;
    case Kind::lifePage:
        setLifePage(target.value);
        return;
    }
}

void RoomPlayRouter::goodnightNow()
{
    if (m_hooks.dismissDesktopCompanion)
        m_hooks.dismissDesktopCompanion();
    if (const std::shared_ptr<CompanionPlayback>& playback = m_model->playback()) {
        const QUuid id = m_context->id();
        if (!playback->owner())
            playback->claim(id, false);
        if (playback->owner() == id)
            playback->resume();
        playback->endNight();
    }
    setGoodnight(true);
}

void RoomPlayRouter::openLife(const QString& id)
{
    if (!m_context)
        return;
    if (m_chrome == Chrome::room && isStageKind(id)) {
        setComposerPlay(false);
        m_context->openPlayTray();
        return;
    }
    if (m_context->playPresented()) {
        assign(m_nextLifePage, std::optional<QString>(id));
        m_context->setPlayPresented(false);
        return;
    }
    openPlayItem(id);
}

void RoomPlayRouter::playSheetDismissed()
{
    if (!m_nextLifePage)
        return;
    const QString page = *m_nextLifePage;
    assign(m_nextLifePage, std::optional<QString>());
    if (m_hooks.openRoomPage)
        m_hooks.openRoomPage(page);
}

void RoomPlayRouter::setComposerPlay(bool shown)
{
    assign(m_composerPlay, shown);
}

void RoomPlayRouter::choose(const NativePlaySheetEntry& entry)
{
    if (entry.disabled || !entry.run)
        return;
    if (entry.keepsOpen) {
        entry.run();
        return;
    }
    m_composerPlayRun = entry.run;
    setComposerPlay(false);
}

void RoomPlayRouter::popoverDidClose()
{
    if (!m_composerPlayRun)
        return;
    std::function<void()> run = std::exchange(m_composerPlayRun, {});
    QTimer::singleShot(0, this, std::move(run));
}

bool RoomPlayRouter::trayShown() const
{
    return m_context && m_context->playTrayPresented() && m_boardGame != QStringLiteral("rps");
}

void RoomPlayRouter::closePlayTray()
{
    if (m_context)
        m_context->setPlayTrayPresented(false);
}

void RoomPlayRouter::handleExitCommand()
{
    if (m_boardGame == QStringLiteral("rps")) {
        closeCameraBoard();
        return;
    }
    closePlayTray();
}

void RoomPlayRouter::closeCameraBoard()
{
    setBoardGame(std::nullopt);
    if (m_context)
        m_context->setPlayTrayPresented(true);
}

void RoomPlayRouter::setBoardGame(std::optional<QString> game)
{
    assign(m_boardGame, std::move(game));
}

void RoomPlayRouter::setGoodnight(bool on)
{
    assign(m_goodnight, on);
}

void RoomPlayRouter::setPhotoPresented(bool presented)
{
    assign(m_photoPresented, presented);
}

void RoomPlayRouter::setLifePage(std::optional<QString> page)
{
    assign(m_lifePage, std::move(page));
}

} // namespace palvine
