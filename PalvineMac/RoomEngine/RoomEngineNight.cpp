#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/UserDefaults.h"

#include <QPointer>

namespace palvine {

namespace {

QString nightRoom()
{
    return QString::fromLatin1("moon-night");
}

QString baseLook()
{
    return QString::fromLatin1("base");
}

} // namespace

QDate RoomEngine::nightDate(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    return local.time().hour() < 6 ? local.date().addDays(-1) : local.date();
}

QCoro::Task<void> RoomEngine::goodnight(QUuid owner)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core || core->owner() != std::optional<QUuid>(owner) || m_model.m_sending || m_model.m_changingScene)
        co_return;
    const std::optional<QString> selected = m_model.m_selectedID;
    m_model.stopReply();
    const QPointer<RoomEngine> self(this);
    // The pack's own night room stands for the room list's entry.
    if (!m_model.selectedCompanionIsMemorial() && currentRoomID() != nightRoom() && baseScene(nightRoom())) {
        try {
            co_await enterRoom(baseLook(), nightRoom());
        } catch (...) {
            if (self)
                core->showStatus(QString::fromLatin1("native.goodnightRoomFailed"));
        }
    }
    if (!self || m_model.m_selectedID != selected)
        co_return;
    try {
        co_await core->enterNight(m_model.selectedCompanionKit().value_or(QString()), owner);
    } catch (...) {
        if (self && !isCancellation(std::current_exception()))
            core->showStatus(QString::fromLatin1("native.goodnightSleepFailed"));
    }
}

QCoro::Task<void> RoomEngine::applyAutoNight(QDateTime now)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!m_model.m_detail || !m_model.m_detail->pet.settings["trip"].isNull() || !core || core->isTripAway() ||
        core->isTripTransition())
        co_return;
    const int hour = now.toLocalTime().time().hour();
    if (!m_model.m_autoNight || (hour >= 6 && hour < 20))
        co_return;
    if (!m_model.m_user || !m_model.m_selectedID)
        co_return;
    if (m_model.m_changingScene || m_model.m_sending || m_model.m_dictating || m_model.m_voiceConversationOwner)
        co_return;
    if (!core->isActive())
        co_return;
    const std::optional<ClientScene> night = baseScene(nightRoom());
    if (!night)
        co_return;
    // The local date on both sides: an evening and the early morning after it are one night.
    const QString date = nightDate(now).toString(Qt::ISODate);
    const QString key = QString::fromLatin1("palvine.mac.night.") + m_model.m_user->id + u'.' + *m_model.m_selectedID;
    UserDefaults& defaults = *m_model.m_defaults;
    if (defaults.stringValue(key) == std::optional<QString>(date))
        co_return;
    // Written before the move: a move that fails waits for the next night.
    defaults.setString(key, date);
    if (m_model.m_detail && m_model.m_detail->pet.sceneId == night->roomId)
        co_return;
    co_await changeScene(*night);
}

} // namespace palvine
