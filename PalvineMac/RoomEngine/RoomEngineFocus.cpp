#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QPointer>
#include <QRandomGenerator>

namespace palvine {

namespace {

const char* const focusCategory = "focus";
const char* const cueKey = "cueFocusBreak";

QMap<QString, QString> focusLinesQuery()
{
    return {{QStringLiteral("category"), QString::fromLatin1(focusCategory)},
            {QStringLiteral("locale"), NativeCopy::locale()}};
}

bool ownedAndActive(const std::shared_ptr<CompanionPlayback>& core, const QUuid& owner)
{
    return core && core->owner() == std::optional<QUuid>(owner) && core->isActive();
}

JSONValue::Array cueLines(const JSONValue& answer)
{
    const JSONValue lines = answer[QStringLiteral("lines")];
    const JSONValue cues = lines[QString::fromLatin1(cueKey)];
    return cues.kind() == JSONValue::Kind::array ? cues.array() : JSONValue::Array();
}

} // namespace

QString RoomEngine::focusBreakTitle() const
{
    const QString family = kitFamily(m_model.m_detail ? m_model.m_detail->pet.kitId() : QString());
    const char* key = "desktop.rest_title";
    if (family == QLatin1String("human"))
        key = "space.daily_tools.cueFocusBreak";
    else if (family == QLatin1String("memorial") || family == QLatin1String("human_memorial"))
        key = "space.daily_tools.cueFocusBreakMemorial";
    else if (family == QLatin1String("dog") || family == QLatin1String("cat"))
        key = "space.daily_tools.cueFocusBreakPet";
    return NativeCopy::text(key);
}

void RoomEngine::cancelDesktopReminderVoice()
{
    m_desktopReminderVoice.cancel();
    m_model.assign(m_desktopReminderRequest, std::optional<QUuid>());
}

QCoro::Task<void> RoomEngine::cueFocusBreak(QUuid owner, bool sound, std::function<void(QString)> show)
{
    if (!sound)
        co_return;
    const auto mayCue = [this, owner] {
        return m_model.m_soundEnabled && ownedAndActive(m_model.m_playback, owner) && !m_model.m_sending &&
               !m_model.m_voiceConversationOwner;
    };
    if (!m_model.m_soundEnabled || !m_model.m_detail ||
        kitFamily(m_model.m_detail->pet.kitId()) != QLatin1String("human") || !m_model.m_bondAvailable || !mayCue())
        co_return;
    cancelDesktopReminderVoice();
    const QUuid request = QUuid::createUuid();
    m_model.assign(m_desktopReminderRequest, std::optional<QUuid>(request));
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QString companionID = m_model.m_detail->pet.id;
    const QPointer<RoomEngine> self(this);

    JSONValue answer;
    try {
        answer = co_await m_model.m_client->life().request(companionID, QString::fromLatin1("lines"),
                                                           QString::fromLatin1("GET"), std::nullopt, focusLinesQuery());
    } catch (...) {
        co_return;
    }
    if (!self || m_desktopReminderRequest != std::optional<QUuid>(request) || !isCurrent(epoch, selectionEpoch) ||
        !mayCue())
        co_return;

    const JSONValue::Array lines = cueLines(answer);
    if (lines.isEmpty())
        co_return;
    const auto index = qint64(QRandomGenerator::global()->bounded(int(lines.size())));
    const JSONValue& line = lines.at(index);
    const JSONValue textValue = line[QStringLiteral("text")];
    const QString text = textValue.kind() == JSONValue::Kind::string ? textValue.string() : QString();
    if (!text.isEmpty() && show)
        show(text);
    const JSONValue hasAudio = line[QStringLiteral("has_audio")];
    if (hasAudio.kind() != JSONValue::Kind::boolean || !hasAudio.boolean())
        co_return;

    m_desktopReminderVoice.reset();
    WelcomeVoicePlayback::Hooks hooks;
    hooks.prepare = []() -> QCoro::Task<void> { co_return; };
    hooks.present = [self, request, owner]() -> QCoro::Task<bool> {
        if (!self || self->m_desktopReminderRequest != std::optional<QUuid>(request))
            co_return false;
        const MacAppModel& model = self->m_model;
        const std::shared_ptr<CompanionPlayback> core = model.m_playback;
        if (!model.m_soundEnabled || model.m_sending || !ownedAndActive(core, owner) || model.m_voiceConversationOwner)
            co_return false;
        co_return co_await core->startSpeaking();
    };
    hooks.played = welcomeVoiceFinished(epoch, selectionEpoch);
    PalvineClient* client = m_model.m_client;
    WelcomeVoicePlayback::Fetch fetch = [client, companionID, index](CancellationToken token) {
        return client->lineMedia(companionID, QString::fromLatin1(cueKey), index, QString::fromLatin1(focusCategory),
                                 std::move(token));
    };
    m_desktopReminderVoice.play(client, companionID, text, m_model.m_audio, std::move(hooks), std::move(fetch));
}

} // namespace palvine
