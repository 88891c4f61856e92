#include "PalvineMac/AppModel/MacAppModel.h"

#include "PalvineMac/AppModel/MacNoteChat.h"
#include "PalvineMac/AppModel/MacReminders.h"
#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineTransport/Transport/Endpoints/CatalogueEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/DeletionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"

#include "PalvineKit/Companion/ChildFetch.h"
#include "PalvineKit/Companion/CompanionEngineBridge.h"
#include "PalvineKit/Companion/FailureText.h"
#include "PalvineKit/Companion/FirstMeetingStateBody.h"
#include "PalvineKit/Companion/NativeListCache.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineMedia/Sound/QtVoiceOutput.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/NativeBuildCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineModels/Rooms/NativeRoomMediaIdentity.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Detach.h"
#include "Platform/BundleInfo.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace palvine {

PALVINE_LOG_CATEGORY(logAppStartup, "com.palvine.app", "Startup")

namespace {

// Seconds since boot: the base of the launch and room-opening timing lines.
double uptime()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

qint64 elapsedMs(double since)
{
    const double ms = (uptime() - since) * 1000.0;
    return ms > 0 && ms < 9.0e15 ? qint64(ms) : 0;
}

// The fetches one opening runs beside its own steps; cancelled and awaited whenever it ends.
struct OpeningChildren {
    CancellationSource source;
    std::optional<QCoro::Task<CompanionDetail>> detail;
    std::optional<QCoro::Task<QList<ChatMessage>>> history;
    std::optional<QCoro::Task<std::optional<StateResponse>>> visit;
};

QCoro::Task<void> settle(std::shared_ptr<OpeningChildren> children)
{
    children->source.cancel();
    co_await drainChild(std::exchange(children->detail, std::nullopt));
    co_await drainChild(std::exchange(children->history, std::nullopt));
    co_await drainChild(std::exchange(children->visit, std::nullopt));
}

QCoro::Task<std::optional<StateResponse>> recordVisit(std::shared_ptr<StateWriteCoordinator> writer)
{
    if (!writer)
        co_return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    StateResponse response =
        co_await writer->update(std::nullopt, std::nullopt, now, StateWriteCoordinator::currentOffsetMinutes());
    co_return response;
}

} // namespace

MacAppModel::MacAppModel(Options options, QObject* parent)
    : QObject(parent), m_playback(std::move(options.playback)),
      m_audio(options.audio ? std::move(options.audio)
                            : std::make_shared<PCMPlayer>(true, std::make_unique<QtVoiceOutput>())),
      m_signOutNotifications(std::move(options.signOutNotifications)),
      m_defaults(options.defaults ? options.defaults : &UserDefaults::standard()),
      m_engine(std::make_shared<CompanionEngine>()), m_startupStarted(uptime()),
      m_engineID(CompanionEngineBridge::newEngineID())
{
    m_autoNight = m_defaults->boolValue(QStringLiteral("palvine.mac.autoNight")).value_or(true);
    m_configuration = options.configuration ? *options.configuration : AppConfiguration::read();
    if (options.client) {
        m_client = options.client;
    } else {
        const APIConfiguration api(m_configuration.baseURL,
                                   clientBuildNumber(BundleInfo::string(QStringLiteral("CFBundleVersion"))));
        const QString storeName =
            sessionStoreName(BundleInfo::string(QStringLiteral("CFBundleIdentifier")), m_configuration.environment,
                             NativeBuildCapabilities::current().personalTeam(), m_configuration.baseURL);
        auto auth = std::make_shared<AuthSession>(api, std::make_shared<SystemCredentialStore>(storeName));
        m_ownedClient = std::make_unique<PalvineClient>(api, std::move(auth));
        m_client = m_ownedClient.get();
    }
    m_lifeIntentInbox = std::make_unique<LifeIntentInbox>(*m_defaults, desktopNow);
    m_lifeIntents = std::make_unique<LifeIntentInboxLink>(*m_lifeIntentInbox);
    connect(&m_client->auth(), &AuthSession::userChanged, m_lifeIntents.get(), [this] {
        const std::optional<AuthUser>& user = m_client->auth().user();
        m_lifeIntents->setAccount(user ? std::optional<QString>(user->id) : std::nullopt);
    });

    // Saved settings: a volume is used whenever one is stored; a sound flag only when it is a Bool.
    if (m_defaults->contains(QStringLiteral("voiceVolume")))
        m_voiceVolume = m_defaults->doubleValue(QStringLiteral("voiceVolume")).value_or(0);
    m_soundEnabled = m_defaults->boolValue(QStringLiteral("soundEnabled")).value_or(true);
    applyMute();
    m_backgroundSound = m_defaults->boolValue(QStringLiteral("backgroundSound")).value_or(false);
    if (m_defaults->contains(QStringLiteral("backgroundVolume")))
        m_backgroundVolume = m_defaults->doubleValue(QStringLiteral("backgroundVolume")).value_or(0);
    m_roomEngine = std::make_unique<RoomEngine>(*this);
    m_chat = std::make_unique<MacChatTurns>(*this);
    m_noteChat = std::make_unique<MacNoteChat>(*this);
    m_reminders = std::make_unique<MacReminders>(*this, options.taskReminders);
}

QCoro::Task<bool> MacAppModel::openNoteChat(QString petID, std::optional<QString> eventID)
{
    return m_noteChat->open(std::move(petID), std::move(eventID));
}

QCoro::Task<void> MacAppModel::refreshReplyHistory(QString petID)
{
    return m_noteChat->refreshHistory(std::move(petID));
}

QCoro::Task<void> MacAppModel::syncTaskReminders()
{
    return m_reminders->sync();
}

void MacAppModel::openReminderRoom(QString petID)
{
    m_reminders->openRoom(petID);
}

std::function<QCoro::Task<void>()> MacAppModel::defaultSignOutNotifications(NativeTaskReminders* reminders)
{
    return MacReminders::signOutAction(reminders);
}

QCoro::Task<bool> MacAppModel::sendChatTurn(QString text, std::optional<NativeChatPhoto> photo, bool spoken,
                                            std::optional<NativeAgentTurnRequest> request)
{
    return m_chat->send(std::move(text), std::move(photo), spoken, std::move(request));
}

QCoro::Task<bool> MacAppModel::retryFailedTurn(QUuid failedTurn)
{
    return m_chat->retry(failedTurn);
}

MacAppModel::~MacAppModel()
{
    m_roomEngine.reset();
    if (m_writer)
        m_writer->deactivate();
}

AuthSession& MacAppModel::auth() const
{
    return m_client->auth();
}

void MacAppModel::setError(std::optional<QString> error)
{
    assign(m_error, std::move(error));
    assign(m_errorIsReply, false);
}

void MacAppModel::setDestination(Destination destination)
{
    assign(m_destination, destination);
}

void MacAppModel::setMessages(QList<ChatMessage> messages)
{
    // The chat state that mirrors the conversation joins with the application chat.
    assignAlways(m_messages, std::move(messages));
}

void MacAppModel::applyMute()
{
    if (m_playback)
        m_playback->setMuted(m_dictating || !soundOutputAllowed());
}

void MacAppModel::setAutoNight(bool enabled)
{
    assign(m_autoNight, enabled);
    m_defaults->setBool(QStringLiteral("palvine.mac.autoNight"), enabled);
}

void MacAppModel::setSoundEnabled(bool enabled)
{
    assign(m_soundEnabled, enabled);
    soundEnabledDidChange();
}

void MacAppModel::soundEnabledDidChange()
{
    m_defaults->setBool(QStringLiteral("soundEnabled"), m_soundEnabled);
    applyMute();
    if (!soundOutputAllowed())
        stopReply();
}

void MacAppModel::setBackgroundSound(bool enabled)
{
    assign(m_backgroundSound, enabled);
    m_defaults->setBool(QStringLiteral("backgroundSound"), enabled);
}

void MacAppModel::setVoiceVolume(double volume)
{
    // NaN never equals itself, so a NaN on either side notifies.
    if (!(m_voiceVolume == volume)) {
        m_voiceVolume = volume;
        emit changed();
    }
    m_defaults->setDouble(QStringLiteral("voiceVolume"), volume);
}

void MacAppModel::setBackgroundVolume(double volume)
{
    if (!(m_backgroundVolume == volume)) {
        m_backgroundVolume = volume;
        emit changed();
    }
    m_defaults->setDouble(QStringLiteral("backgroundVolume"), volume);
}

QString MacAppModel::sessionStoreName(const std::optional<QString>& bundleIdentifier, const QString& environment,
                                      bool personalTeam, const QUrl& baseURL)
{
    QString name =
        bundleIdentifier && !bundleIdentifier->isEmpty() ? *bundleIdentifier : QStringLiteral("app.palvine.mac.local");
    name += QLatin1Char('.') + environment;
    if (personalTeam)
        name += QStringLiteral(".personal.") + baseURL.toString();
    return name + QStringLiteral(".session");
}

qint64 MacAppModel::clientBuildNumber(const std::optional<QString>& version)
{
    if (!version)
        return 1;
    QString text = *version;
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok && !text.isEmpty() && text.front() != QLatin1Char('+') ? number : 1;
}

QList<MacCompanion> MacAppModel::orderedCompanions(const QList<CompanionSummary>& summaries)
{
    QList<MacCompanion> ordered;
    for (const CompanionSummary& summary : summaries) {
        if (summary.preparing.value_or(false))
            ordered.append(MacCompanion{summary});
    }
    for (const CompanionSummary& summary : summaries) {
        if (!summary.preparing.value_or(false))
            ordered.append(MacCompanion{summary});
    }
    return ordered;
}

JSONValue::Object MacAppModel::firstMeetingStateBody(const NativeFirstMeeting& meeting)
{
    return palvine::firstMeetingStateBody(meeting);
}

JSONValue MacAppModel::jsonStringArray(const QSet<QString>& texts)
{
    JSONValue::Array array;
    for (const QString& text : texts)
        array.append(JSONValue(text));
    return JSONValue(array);
}

bool MacAppModel::needsAgeConfirmation() const
{
    return m_authenticated && (!m_user || !m_user->ageConfirmedAt);
}

bool MacAppModel::needsAIDataConsent() const
{
    return m_authenticated && (!m_user || !m_user->hasCurrentAIDataConsent());
}

QString MacAppModel::selectedCompanionName() const
{
    for (const MacCompanion& companion : m_companions) {
        if (m_selectedID && companion.id() == *m_selectedID)
            return companion.value.name;
    }
    return NativeCopy::text("shell.my_companion");
}

bool MacAppModel::selectedCompanionIsMemorial() const
{
    for (const MacCompanion& companion : m_companions) {
        if (m_selectedID && companion.id() == *m_selectedID)
            return companion.value.kitId().contains(QLatin1String("memorial"));
    }
    return false;
}

bool MacAppModel::selectedCompanionIsHumanOrMemorial() const
{
    for (const MacCompanion& companion : m_companions) {
        if (m_selectedID && companion.id() == *m_selectedID) {
            const QString kit = companion.value.kitId();
            return kit.startsWith(QLatin1String("human")) || kit.startsWith(QLatin1String("memorial"));
        }
    }
    return false;
}

std::optional<QString> MacAppModel::selectedCompanionKit() const
{
    if (m_detail)
        return m_detail->pet.kitId();
    for (const MacCompanion& companion : m_companions) {
        if (m_selectedID && companion.id() == *m_selectedID)
            return companion.value.kitId();
    }
    return std::nullopt;
}

void MacAppModel::logFirstContent(const QString& source)
{
    if (m_startupContentLogged)
        return;
    assign(m_startupContentLogged, true);
    qCInfo(logAppStartup).noquote() << "launch_first_content source=" + source + QStringLiteral(" ms=") +
                                           QString::number(elapsedMs(m_startupStarted));
}

void MacAppModel::applyCapabilities(const NativeCapabilities& capabilities)
{
    const NativeCapabilities::Features& features = capabilities.features;
    assignAlways(m_lifeFeatures, std::optional<NativeCapabilities::Features>(features));
    assign(m_privateMediaAvailable, features.privateMedia);
    assign(m_ownerMediaAvailable, features.ownerMedia.value_or(false));
    assign(m_roomVisitsAvailable, features.roomVisits.value_or(false));
    assign(m_bondAvailable, features.bond);
    assign(m_meetingExperienceAvailable, features.meetingExperience.value_or(false));
}

void MacAppModel::showRoomOpenFailure(std::exception_ptr failure)
{
    const char* type = "unknown";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        type = typeid(error).name();
    } catch (...) {
    }
    int status = 0;
    char* readable = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    std::fprintf(stdout, "Palvine request failed: %s\n", status == 0 && readable ? readable : type);
    std::free(readable);
    std::fflush(stdout);

    QString text = NativeCopy::text("shell.content_could_not_be_loaded_check_your_connection");
    if (const auto error = palvineError(failure)) {
        if (error->kind() == PalvineError::Kind::server && error->status() == 503)
            text = NativeCopy::text("shell.this_room_cannot_open_right_now_try_again_later");
        else if (error->kind() == PalvineError::Kind::credentialStore)
            text = error->errorDescription();
        else if (error->kind() == PalvineError::Kind::unauthenticated)
            text = NativeCopy::text("shell.your_session_expired_sign_out_and_sign_in_again");
    }
    setError(text);
}

QCoro::Task<void> MacAppModel::restore()
{
    if (m_restored || m_restoring)
        co_return;
    const QPointer<MacAppModel> self(this);
    assign(m_restoring, true);
    assign(m_startupPhase, NativeStartupPhase::restoring);
    if (m_configuration.validationError) {
        setError(m_configuration.validationError);
        assign(m_startupPhase, NativeStartupPhase::failed);
        assign(m_restoring, false);
        co_return;
    }
    const qint64 epoch = m_epoch;
    const double started = uptime();
    qCInfo(logAppStartup) << "launch_begin";
    PalvineClient* client = m_client;

    std::exception_ptr failure;
    std::optional<AuthUser> user;
    try {
        std::optional<AuthUser> found = co_await client->auth().restore();
        user = std::move(found);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure && !user) {
        if (m_epoch != epoch) {
            assign(m_restoring, false);
            co_return;
        }
        assign(m_startupPhase, NativeStartupPhase::ready);
        assign(m_restored, true);
        co_await client->clearLocalAccount();
        if (self)
            assign(m_restoring, false);
        co_return;
    }
    if (!failure) {
        if (m_epoch != epoch) {
            assign(m_restoring, false);
            co_return;
        }
        qCInfo(logAppStartup).noquote() << QStringLiteral("launch_auth ms=") + QString::number(elapsedMs(started));
        co_await client->activateLocalAccount(user->id);
        if (!self)
            co_return;
        if (m_epoch != epoch) {
            assign(m_restoring, false);
            co_return;
        }
        std::optional<NativeCapabilities> cached = co_await client->cached().capabilities();
        if (!self)
            co_return;
        if (m_epoch != epoch) {
            assign(m_restoring, false);
            co_return;
        }
        if (cached)
            applyCapabilities(*cached);
        assignAlways(m_user, user);
        assign(m_authenticated, true);
        assign(m_startupPhase, NativeStartupPhase::ready);
        assign(m_restored, true);
        if (!user->canEnterNativeApp()) {
            assign(m_restoring, false);
            co_return;
        }
        // The capability read runs beside the list reload; its answer is read after the list.
        std::optional<QCoro::Task<NativeCapabilities>> fresh(client->refreshCapabilities());
        co_await reloadCompanions();
        std::optional<NativeCapabilities> capabilities;
        try {
            auto read = std::move(*std::exchange(fresh, std::nullopt));
            NativeCapabilities answer = co_await std::move(read);
            capabilities = std::move(answer);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (!failure) {
            if (m_epoch == epoch)
                applyCapabilities(*capabilities);
            assign(m_restoring, false);
            co_return;
        }
    }
    // Failure of the session check or of the fresh capabilities.
    if (m_epoch != epoch) {
        assign(m_restoring, false);
        co_return;
    }
    const auto error = palvineError(failure);
    if (error && error->kind() == PalvineError::Kind::updateRequired)
        assign(m_requiresUpdate, true);
    if (!m_authenticated)
        assign(m_startupPhase, NativeStartupPhase::failed);
    setError(NativeCopy::text("shell.unable_to_connect_check_your_connection_and_try_again"));
    assign(m_restoring, false);
}

QCoro::Task<void> MacAppModel::reloadCompanions()
{
    if (!signedInAndSettled())
        co_return;
    const QPointer<MacAppModel> self(this);
    assign(m_collectionEpoch, m_collectionEpoch + 1);
    const qint64 collection = m_collectionEpoch;
    const qint64 epoch = m_epoch;
    const auto current = [&] { return self && m_epoch == epoch && m_collectionEpoch == collection; };
    assign(m_busy, true);
    setError(std::nullopt);
    PalvineClient* client = m_client;

    CancellationSource children;
    std::optional<QCoro::Task<CompanionCollection>> read(client->companions().collection(children.token()));
    if (m_companions.isEmpty()) {
        std::optional<CompanionCollection> stored = co_await client->cached().companions();
        if (stored && current()) {
            assignAlways(m_adoptLimits, stored->limits);
            assignAlways(m_capacity, stored->capacity);
            assignAlways(m_companions, orderedCompanions(stored->pets));
            if (!m_companions.isEmpty())
                logFirstContent(QStringLiteral("snapshot"));
            if (!m_selectedID && !m_companions.isEmpty())
                co_await openCompanion(m_companions.first());
        }
    }
    std::optional<CompanionCollection> collection_;
    std::exception_ptr failure;
    try {
        auto task = std::move(*std::exchange(read, std::nullopt));
        CompanionCollection answer = co_await std::move(task);
        collection_ = std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (current())
            showRoomOpenFailure(failure);
    } else if (current()) {
        logFirstContent(QStringLiteral("network"));
        assignAlways(m_adoptLimits, collection_->limits);
        assignAlways(m_capacity, collection_->capacity);
        assignAlways(m_companions, orderedCompanions(collection_->pets));
        // The account's task reminders follow the list as the service gave it.
        detach(syncTaskReminders());
        if (m_selectedID) {
            std::optional<MacCompanion> selected;
            for (const MacCompanion& companion : std::as_const(m_companions)) {
                if (companion.id() == *m_selectedID) {
                    selected = companion;
                    break;
                }
            }
            if (!selected)
                resetCompanionState();
            else if (!m_detail)
                co_await openCompanion(*selected);
        } else if (!m_companions.isEmpty()) {
            co_await openCompanion(m_companions.first());
        }
    }
    if (current() && m_busy)
        assign(m_busy, false);
}

void MacAppModel::startRoom(const CompanionDetail& detail)
{
    m_roomEngine->loadRoom(detail, m_selectionEpoch);
    emit roomStarted(detail);
}

QCoro::Task<void> MacAppModel::openCompanion(MacCompanion companion)
{
    if (!signedInAndSettled())
        co_return;
    co_await openCompanionNow(std::move(companion));
}

QCoro::Task<void> MacAppModel::openCompanionNow(MacCompanion companion)
{
    const QPointer<MacAppModel> self(this);
    // First half: reset and select without suspending, so the window switches at once.
    const double started = uptime();
    qCInfo(logAppStartup) << "room_open_begin";
    m_roomEngine->stopRoomDriver();
    const QString oldEngine = m_engineID;
    assign(m_engineID, CompanionEngineBridge::newEngineID());
    assign(m_engineState, std::optional<JSONValue>());
    assignAlways(m_availableActions, QList<CompanionAction>());
    disposeEngine(oldEngine);
    // The meeting of the companion being left is saved through its own writer when it got far enough.
    if (const auto oldWriter = std::exchange(m_writer, nullptr)) {
        emit changed();
        std::optional<JSONValue::Object> flush;
        if (m_meeting && m_meeting->presses > 2)
            flush = firstMeetingStateBody(*m_meeting);
        StateWriteCoordinator::retire(oldWriter, std::move(flush));
    }
    assignAlways(m_meeting, std::optional<NativeFirstMeeting>());
    assign(m_meetingRecorded, false);
    assign(m_writingMeeting, false);
    assign(m_meetingSaveFailed, false);
    assign(m_welcomeLine, std::optional<QString>());
    assign(m_hasSpoken, false);
    assign(m_welcomeAutoAttempted, false);
    m_roomEngine->resetLines(companion.value.state.lastSeenAt);
    assign(m_roomVisitID, QUuid::createUuid());
    assign(m_roomVisit, std::optional<NativeRoomVisit>());
    assign(m_recordingVisit, false);
    assign(m_visitNotice, std::optional<QString>());
    m_pendingMedia.reset();
    assign(m_sceneChangeID, QUuid::createUuid());
    assign(m_changingScene, false);
    assign(m_interruptedScene, std::optional<QString>());
    stopReply();
    assign(m_selectionEpoch, m_selectionEpoch + 1);
    const qint64 selection = m_selectionEpoch;
    const qint64 epoch = m_epoch;
    const auto current = [&] { return self && m_selectionEpoch == selection && m_epoch == epoch; };
    assign(m_selectedID, std::optional<QString>(companion.id()));
    assign(m_guideTouchCounts, QHash<QString, qint64>());
    assign(m_destination, Destination::companions);
    setMessages(QList<ChatMessage>());
    assign(m_crisisOpen, false);
    assign(m_suggestedReplies, QStringList());
    assignAlways(m_failedTurns, QList<NativeFailedChatTurn>());
    assignAlways(m_memories, QList<MacMemory>());
    assign(m_memoriesLoaded, false);
    assign(m_memoriesError, std::optional<QString>());
    assignAlways(m_detail, std::optional<CompanionDetail>());
    setError(std::nullopt);
    if (companion.value.needsPreparation())
        co_return;

    // Second half: every result lands only while this opening is the current one.
    const qint64 bytesAtStart = NativeMediaTransfers::shared().bytes();
    PalvineClient* client = m_client;
    const QString id = companion.id(); // NOLINT(performance-unnecessary-copy-initialization): kept across the await
    auto children = std::make_shared<OpeningChildren>();
    std::exception_ptr failure;
    try {
        NativeCapabilities capabilities = co_await client->capabilities();
        if (!current())
            co_return;
        const CancellationToken childToken = children->source.token();
        children->detail.emplace(client->companions().detail(id, childToken));
        children->history.emplace(client->chatHistory().messages(id, childToken));
        std::optional<CompanionDetail> snapshot = co_await client->cached().companionDetail(id);
        std::optional<QByteArray> snapshotSignature;
        if (snapshot && current() && m_user) {
            assignAlways(m_detail, snapshot);
            co_await client->auth().currentToken();
            if (!current()) {
                co_await settle(children);
                co_return;
            }
            startRoom(*snapshot);
            snapshotSignature = NativeRoomMediaIdentity::signature(*snapshot);
            qCInfo(logAppStartup).noquote()
                << QStringLiteral("room_first_content source=snapshot ms=") + QString::number(elapsedMs(started));
        }
        auto detailFetch = std::move(*std::exchange(children->detail, std::nullopt));
        CompanionDetail network = co_await std::move(detailFetch);
        if (!current()) {
            co_await settle(children);
            co_return;
        }
        assignAlways(m_detail, std::optional<CompanionDetail>(network));

        co_await m_roomEngine->bootstrapEngine(network);
        if (!current()) {
            co_await settle(children);
            co_return;
        }
        co_await m_roomEngine->refreshAffordances(network);
        if (!current()) {
            co_await settle(children);
            co_return;
        }
        co_await client->auth().currentToken();
        if (!current() || !m_user) {
            co_await settle(children);
            co_return;
        }
        const std::optional<QByteArray> networkSignature = NativeRoomMediaIdentity::signature(network);
        if (!(snapshotSignature && networkSignature && *snapshotSignature == *networkSignature))
            startRoom(network);
        if (!snapshotSignature)
            qCInfo(logAppStartup).noquote()
                << QStringLiteral("room_first_content source=network ms=") + QString::number(elapsedMs(started));
        qCInfo(logAppStartup).noquote() << QStringLiteral("room_network_content ms=") +
                                               QString::number(elapsedMs(started));
        applyCapabilities(capabilities);
        if (capabilities.features.revision && network.stateRevision)
            assignAlways(m_writer, std::make_shared<StateWriteCoordinator>(client, id, *network.stateRevision));
        m_roomEngine->startRadioSync();
        children->visit.emplace(recordVisit(m_writer));
        m_roomEngine->startRoomDriver(m_epoch, m_selectionEpoch);

        auto historyFetch = std::move(*std::exchange(children->history, std::nullopt));
        QList<ChatMessage> history = co_await std::move(historyFetch);
        if (!current()) {
            co_await settle(children);
            co_return;
        }
        setMessages(std::move(history));
        auto visitWrite = std::move(*std::exchange(children->visit, std::nullopt));
        co_await std::move(visitWrite);
        if (!current())
            co_return;
        qCInfo(logAppStartup).noquote() << QStringLiteral("room_open_complete ms=") +
                                               QString::number(elapsedMs(started)) +
                                               QStringLiteral(" media_downloaded_bytes=") +
                                               QString::number(NativeMediaTransfers::shared().bytes() - bytesAtStart);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await settle(children);
    if (failure && current() && !isSilentCancellation(failure))
        showRoomOpenFailure(failure);
}

QCoro::Task<void> MacAppModel::openNextCompanion(QString excluding)
{
    for (const MacCompanion& companion : std::as_const(m_companions)) {
        if (companion.id() == excluding || companion.value.needsPreparation())
            continue;
        // Kept across the await.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        const MacCompanion next = companion;
        co_await openCompanion(next);
        co_return;
    }
    assign(m_selectionEpoch, m_selectionEpoch + 1);
    resetCompanionState();
}

QCoro::Task<void> MacAppModel::refreshCapabilitiesInForeground()
{
    if (!signedInAndSettled())
        co_return;
    const QPointer<MacAppModel> self(this);
    const qint64 epoch = m_epoch;
    try {
        NativeCapabilities capabilities = co_await m_client->refreshCapabilities();
        if (self && m_epoch == epoch)
            applyCapabilities(capabilities);
    } catch (...) {
        const auto error = palvineError(std::current_exception());
        if (self && m_epoch == epoch && error && error->kind() == PalvineError::Kind::updateRequired)
            assign(m_requiresUpdate, true);
        qCCritical(logAppStartup) << "foreground_capabilities_failed";
    }
}

void MacAppModel::stopReply()
{
    if (m_chat)
        m_chat->stop();
    assign(m_pendingClip, std::optional<QString>());
    assign(m_sendEpoch, m_sendEpoch + 1);
    if (m_playback)
        m_playback->stopSpeaking();
    if (m_roomEngine) {
        m_roomEngine->clearToIdle();
        m_roomEngine->silenceLines();
    }
    assign(m_sending, false);
    assign(m_pendingText, std::optional<QString>());
    assign(m_streamingReply, QString());
}

QCoro::Task<void> MacAppModel::applySignedIn(AuthUser user)
{
    const QPointer<MacAppModel> self(this);
    assign(m_epoch, m_epoch + 1);
    const qint64 epoch = m_epoch;
    setError(std::nullopt);
    if (!m_user || m_user->id != user.id) {
        resetCompanionState();
        assignAlways(m_companions, QList<MacCompanion>());
        assignAlways(m_adoptLimits, std::optional<AdoptLimits>());
        assignAlways(m_capacity, std::optional<CompanionCapacity>());
        // The new account owns no catalogue or adoption work of the old one.
        assign(m_catalogBusy, false);
        m_adopting = false;
        assign(m_busy, false);
    }
    co_await m_client->activateLocalAccount(user.id);
    if (!self || m_epoch != epoch)
        co_return;
    assignAlways(m_user, std::optional<AuthUser>(user));
    assign(m_authenticated, true);
    assign(m_startupPhase, NativeStartupPhase::ready);
    if (!user.canEnterNativeApp())
        co_return;
    co_await finishSignIn(epoch);
}

QCoro::Task<void> MacAppModel::finishSignIn(qint64 epoch)
{
    const QPointer<MacAppModel> self(this);
    PalvineClient* client = m_client;
    std::optional<QCoro::Task<NativeCapabilities>> fresh(client->refreshCapabilities());
    co_await reloadCompanions();
    try {
        auto read = std::move(*std::exchange(fresh, std::nullopt));
        NativeCapabilities capabilities = co_await std::move(read);
        if (self && m_epoch == epoch)
            applyCapabilities(capabilities);
    } catch (...) {
        // Not shown: the foreground refresh tries again later.
    }
}

QCoro::Task<void> MacAppModel::signOut(bool sessionEnded)
{
    const QPointer<MacAppModel> self(this);
    assign(m_epoch, m_epoch + 1);
    assign(m_authenticated, false);
    assignAlways(m_user, std::optional<AuthUser>());
    PalvineClient* client = m_client;
    // The previous account's local data, its private media included, goes whatever happens next.
    co_await client->clearLocalAccount();
    if (!self)
        co_return;
    if (m_signOutNotifications) {
        co_await m_signOutNotifications();
        if (!self)
            co_return;
    }
    m_widgetDayMarks.reset();
    NativeListCache::clearAll();
    const std::shared_ptr<StateWriteCoordinator> writer = m_writer;
    assign(m_selectionEpoch, m_selectionEpoch + 1);
    assign(m_engineID, CompanionEngineBridge::newEngineID());
    assign(m_engineState, std::optional<JSONValue>());
    assignAlways(m_availableActions, QList<CompanionAction>());
    stopReply();
    m_chat->forgetAccount();
    resetCompanionState();
    assignAlways(m_companions, QList<MacCompanion>());
    assignAlways(m_catalog, QList<CatalogTemplate>());
    assignAlways(m_adoptLimits, std::optional<AdoptLimits>());
    assignAlways(m_capacity, std::optional<CompanionCapacity>());
    assign(m_privateMediaAvailable, false);
    assign(m_ownerMediaAvailable, false);
    assignAlways(m_user, std::optional<AuthUser>());
    assign(m_authenticated, false);
    assign(m_busy, false);
    // No catalogue or adoption work of the old account may hold its flags.
    assign(m_catalogBusy, false);
    m_adopting = false;
    setError(std::nullopt);
    if (!sessionEnded) {
        try {
            // Removes the stored token here first, then tells the service.
            co_await client->auth().signOut();
        } catch (...) {
            // Signed out here whatever the service or the keychain answered.
        }
    }
    if (writer)
        writer->deactivate();
}

void MacAppModel::resetCompanionState()
{
    m_dayMarks.reset();
    assignAlways(m_lifeFeatures, std::optional<NativeCapabilities::Features>());
    assign(m_bondAvailable, false);
    assign(m_welcomeLine, std::optional<QString>());
    if (const auto writer = std::exchange(m_writer, nullptr))
        writer->deactivate();
    emit changed();
    assignAlways(m_availableActions, QList<CompanionAction>());
    assign(m_pendingClip, std::optional<QString>());
    assign(m_selectedID, std::optional<QString>());
    assignAlways(m_detail, std::optional<CompanionDetail>());
    setMessages(QList<ChatMessage>());
    assign(m_crisisOpen, false);
    assign(m_suggestedReplies, QStringList());
    assignAlways(m_failedTurns, QList<NativeFailedChatTurn>());
    assignAlways(m_memories, QList<MacMemory>());
    assign(m_memoriesLoaded, false);
    assign(m_memoriesError, std::optional<QString>());
}

void MacAppModel::releaseCatalogBusy(qint64 epoch)
{
    if (m_epoch == epoch)
        assign(m_catalogBusy, false);
}

void MacAppModel::applyLimits(const CompanionCollection& collection)
{
    assignAlways(m_adoptLimits, collection.limits);
    assignAlways(m_capacity, collection.capacity);
}

QCoro::Task<void> MacAppModel::loadCatalog()
{
    if (!signedInAndSettled())
        co_return;
    const QPointer<MacAppModel> self(this);
    const qint64 epoch = m_epoch;
    assign(m_catalogBusy, true);
    setError(std::nullopt);
    PalvineClient* client = m_client;
    CancellationSource children;
    std::optional<QCoro::Task<QList<CatalogTemplate>>> catalogRead(client->catalogue().templates(children.token()));
    std::optional<QCoro::Task<CompanionCollection>> collectionRead(client->companions().collection(children.token()));
    std::optional<QCoro::Task<NativeCapabilities>> capabilitiesRead(client->capabilities(children.token()));
    std::exception_ptr failure;
    std::optional<QList<CatalogTemplate>> templates;
    std::optional<CompanionCollection> collection;
    std::optional<NativeCapabilities> capabilities;
    try {
        auto first = std::move(*std::exchange(catalogRead, std::nullopt));
        QList<CatalogTemplate> readTemplates = co_await std::move(first);
        templates = std::move(readTemplates);
        auto second = std::move(*std::exchange(collectionRead, std::nullopt));
        CompanionCollection readCollection = co_await std::move(second);
        collection = std::move(readCollection);
        auto third = std::move(*std::exchange(capabilitiesRead, std::nullopt));
        NativeCapabilities readCapabilities = co_await std::move(third);
        capabilities = std::move(readCapabilities);
    } catch (...) {
        failure = std::current_exception();
    }
    // All or nothing: the reads not yet awaited end before anything is decided.
    children.cancel();
    co_await drainChild(std::exchange(catalogRead, std::nullopt));
    co_await drainChild(std::exchange(collectionRead, std::nullopt));
    co_await drainChild(std::exchange(capabilitiesRead, std::nullopt));
    if (!self)
        co_return;
    if (m_epoch == epoch) {
        if (failure) {
            showRoomOpenFailure(failure);
        } else {
            assignAlways(m_catalog, std::move(*templates));
            applyLimits(*collection);
            assignAlways(m_lifeFeatures, std::optional<NativeCapabilities::Features>(capabilities->features));
            assign(m_privateMediaAvailable, capabilities->features.privateMedia);
            assign(m_ownerMediaAvailable, capabilities->features.ownerMedia.value_or(false));
        }
    }
    releaseCatalogBusy(epoch);
}

QCoro::Task<bool> MacAppModel::adoptCompanion(CatalogTemplate catalogTemplate, QString name, AdoptionForm form)
{
    const QString trimmed = name.trimmed();
    if (!m_authenticated || m_catalogBusy || !CatalogAccess::validName(trimmed) ||
        !CatalogAccess::resolve(catalogTemplate, m_adoptLimits, m_privateMediaAvailable, m_ownerMediaAvailable)
             .allowsAdoption())
        co_return false;
    const QPointer<MacAppModel> self(this);
    const qint64 epoch = m_epoch;
    assign(m_catalogBusy, true);
    setError(std::nullopt);
    PalvineClient* client = m_client;
    std::optional<CompanionSummary> adopted;
    std::exception_ptr failure;
    try {
        CompanionSummary summary = co_await client->catalogue().adopt(catalogTemplate, trimmed, form.profile,
                                                                      form.customPersonality, form.personality);
        adopted = std::move(summary);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (adopted && m_epoch == epoch) {
        QList<MacCompanion> companions = m_companions;
        MacCompanion added;
        added.value = *adopted;
        companions.append(added);
        assignAlways(m_companions, std::move(companions));
    }
    if (!adopted || m_epoch == epoch) {
        // The limits follow the service's view, after a refusal too.
        try {
            CompanionCollection collection = co_await client->companions().collection();
            if (self && m_epoch == epoch)
                applyLimits(collection);
        } catch (...) {
        }
        if (!self)
            co_return false;
    }
    if (!adopted) {
        if (m_epoch == epoch)
            showRoomOpenFailure(failure);
        releaseCatalogBusy(epoch);
        co_return false;
    }
    if (m_epoch != epoch) {
        releaseCatalogBusy(epoch);
        co_return false;
    }
    MacCompanion added;
    added.value = *adopted;
    co_await openCompanion(added);
    if (!self)
        co_return false;
    const bool current = m_epoch == epoch;
    releaseCatalogBusy(epoch);
    co_return current;
}

QCoro::Task<void> MacAppModel::reloadAndOpenCompanion(QString id)
{
    const QPointer<MacAppModel> self(this);
    const qint64 epoch = m_epoch;
    try {
        CompanionCollection collection = co_await m_client->companions().collection();
        if (self && m_authenticated && m_epoch == epoch) {
            applyLimits(collection);
            assignAlways(m_companions, orderedCompanions(collection.pets));
        }
    } catch (...) {
        // The list stays as it was; the companion may still be in it.
    }
    if (!self || !m_authenticated || m_epoch != epoch)
        co_return;
    for (const MacCompanion& companion : std::as_const(m_companions)) {
        if (companion.id() == id) {
            // Kept across the await.
            // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
            const MacCompanion found = companion;
            co_await openCompanion(found);
            co_return;
        }
    }
}

QCoro::Task<void> MacAppModel::deleteCompanion(QString id)
{
    const QPointer<MacAppModel> self(this);
    const std::optional<QString> account = m_user ? std::optional<QString>(m_user->id) : std::nullopt;
    co_await m_client->deletion().deleteCompanion(id);
    if (!self || !account || !m_user || m_user->id != *account)
        throw CancellationError();
    if (m_selectedID == id)
        resetCompanionState();
    assign(m_collectionEpoch, m_collectionEpoch + 1);
    QList<MacCompanion> remaining;
    for (const MacCompanion& companion : std::as_const(m_companions)) {
        if (companion.id() != id)
            remaining.append(companion);
    }
    assignAlways(m_companions, std::move(remaining));
    co_await reloadCompanions();
}

QCoro::Task<std::optional<NativeFirstMeeting>> MacAppModel::meetingOperation(QString operation,
                                                                             std::optional<QString> entryAt)
{
    if (!m_roomVisit || m_roomVisit->metAt || m_meetingRecorded)
        co_return std::nullopt;
    const QPointer<MacAppModel> self(this);
    const QString engineID = m_engineID;
    JSONValue::Object request{
        {QStringLiteral("id"), JSONValue(engineID)},
        {QStringLiteral("operation"), JSONValue(operation)},
        {QStringLiteral("at"), JSONValue(double(QDateTime::currentMSecsSinceEpoch()))},
        {QStringLiteral("loadedKinds"), jsonStringArray(m_playback ? m_playback->readyKinds() : QSet<QString>())},
    };
    if (entryAt)
        request.insert(QStringLiteral("entryAt"), JSONValue(*entryAt));
    const QString input = JSONValue(request).jsonString();
    std::optional<NativeFirstMeeting> meeting;
    try {
        const QString answer = co_await m_engine->call(QString::fromLatin1("meeting"), input);
        meeting = coding::decode<NativeFirstMeeting>(answer.toUtf8());
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || m_engineID != engineID)
        co_return std::nullopt;
    if (meeting->state)
        assign(m_engineState, meeting->state);
    assignAlways(m_meeting, meeting);
    co_return meeting;
}

QCoro::Task<void> MacAppModel::recordFirstMeetingIfComplete()
{
    if (!m_meeting || !m_meeting->complete || m_meetingRecorded || m_writingMeeting || m_meetingSaveFailed || !m_writer)
        co_return;
    const QPointer<MacAppModel> self(this);
    const QString engineID = m_engineID;
    assign(m_writingMeeting, true);
    const std::shared_ptr<StateWriteCoordinator> writer = m_writer;
    bool saved = true;
    try {
        co_await writer->write(firstMeetingStateBody(*m_meeting));
    } catch (...) {
        saved = false;
    }
    if (!self || m_engineID != engineID)
        co_return;
    if (saved) {
        assign(m_meetingRecorded, true);
        assign(m_visitNotice, std::optional<QString>());
    } else {
        assign(m_meetingSaveFailed, true);
        assign(m_visitNotice, std::optional<QString>(NativeCopy::text("native.visitFailed")));
    }
    assign(m_writingMeeting, false);
}

QCoro::Task<bool> MacAppModel::recordWidgetTouch(QString petID, NativeCapabilities capabilities)
{
    std::optional<MacCompanion> companion;
    for (const MacCompanion& candidate : std::as_const(m_companions)) {
        if (candidate.id() == petID) {
            companion = candidate;
            break;
        }
    }
    if (!companion)
        co_return false;
    const bool counts = capabilities.features.bond && !companion->value.kitId().contains(QLatin1String("memorial"));
    const bool marked = co_await m_widgetDayMarks.markDay(QString::fromLatin1("touch_day"), m_client, petID, counts);
    co_return marked;
}

QCoro::Task<void> MacAppModel::disposeEngine(QString id)
{
    co_await CompanionEngineBridge::disposeQuietly(m_engine, std::move(id));
}

} // namespace palvine
