#pragma once

#include "PalvineKit/Companion/NativeDayMarks.h"
#include "PalvineKit/Shared/LifeIntentInboxLink.h"
#include "PalvineMac/AppModel/MacCompanion.h"
#include "PalvineMac/AppModel/MacWindowRequests.h"
#include "PalvineMac/Shell/AppConfiguration.h"
#include "PalvineModels/Account/AuthUser.h"
#include "PalvineModels/Account/CompanionCapacity.h"
#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Catalogue/CatalogAccess.h"
#include "PalvineModels/Catalogue/CatalogTemplate.h"
#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/NativeAgentTurnRequest.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Meeting/NativeFirstMeeting.h"
#include "PalvineModels/Rooms/NativeRoomVisit.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "Platform/ObservableValue.h"

#include <QObject>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class AuthSession;
class CompanionEngine;
class CompanionPlayback;
class MacChatTurns;
class PCMPlayer;
class MacNoteChat;
class MacReminders;
class NativeTaskReminders;
class PalvineClient;
class RoomEngine;
class StateWriteCoordinator;
class UserDefaults;

// The one application-wide model: the signed-in account, its companions and the open one, the sound
// settings, and the turning of service failures into texts. Every asynchronous operation captures the
// counters it depends on (`epoch`, `collectionEpoch`, `selectionEpoch`) and applies nothing once one of
// them moved on. Observed through changed().
class MacAppModel : public QObject {
    Q_OBJECT
public:
    enum class Destination { companions, memories, tools };

    struct Options {
        std::optional<AppConfiguration> configuration;
        // When given, the model uses this client and its sign-in session and builds neither.
        PalvineClient* client = nullptr;
        // The companion's playback core; none until a renderer hands one over.
        std::shared_ptr<CompanionPlayback> playback;
        // Awaited by the sign-out.
        std::function<QCoro::Task<void>()> signOutNotifications;
        // The settings store; the standard user defaults when absent.
        UserDefaults* defaults = nullptr;
        // The companion's voice; one on the system's sound output when absent.
        std::shared_ptr<PCMPlayer> audio;
        // The task reminders activated for the signed-in account; none when absent.
        NativeTaskReminders* taskReminders = nullptr;
    };

    explicit MacAppModel(Options options, QObject* parent = nullptr);
    ~MacAppModel() override;

    // The keychain service of the sign-in token: bundle identifier (or "app.palvine.mac.local"), ".",
    // environment, in personal-team builds ".personal." and the address, then ".session".
    static QString sessionStoreName(const std::optional<QString>& bundleIdentifier, const QString& environment,
                                    bool personalTeam, const QUrl& baseURL);
    // "CFBundleVersion" as a decimal integer (optional sign); 1 when missing or unreadable.
    static qint64 clientBuildNumber(const std::optional<QString>& version);
    static QList<MacCompanion> orderedCompanions(const QList<CompanionSummary>& summaries);
    // The state body that records a completed first meeting.
    static JSONValue::Object firstMeetingStateBody(const NativeFirstMeeting& meeting);

    // Start-up, companions and selection.
    QCoro::Task<void> restore();
    void logFirstContent(const QString& source);
    QCoro::Task<void> reloadCompanions();
    QCoro::Task<void> openCompanion(MacCompanion companion);
    QCoro::Task<void> openNextCompanion(QString excluding);
    void applyCapabilities(const NativeCapabilities& capabilities);
    QCoro::Task<void> refreshCapabilitiesInForeground();
    void showRoomOpenFailure(std::exception_ptr failure);
    void stopReply();

    // The chat: one turn at a time for the open companion, its failed turns kept for a retry.
    MacChatTurns& chat() const { return *m_chat; }
    QCoro::Task<bool> sendChatTurn(QString text, std::optional<NativeChatPhoto> photo = std::nullopt,
                                   bool spoken = false, std::optional<NativeAgentTurnRequest> request = std::nullopt);
    QCoro::Task<bool> retryFailedTurn(QUuid failedTurn);

    // Catalogue and changes of the collection.
    struct AdoptionForm {
        std::optional<JSONValue> profile;
        QString customPersonality;
        std::optional<QString> personality;
    };
    QCoro::Task<void> loadCatalog();
    QCoro::Task<bool> adoptCompanion(CatalogTemplate catalogTemplate, QString name, AdoptionForm form);
    QCoro::Task<void> reloadAndOpenCompanion(QString id);
    // Throws the client's error, or CancellationError when the account changed meanwhile.
    QCoro::Task<void> deleteCompanion(QString id);

    // First meeting: an engine "meeting" step on the current visit, and its one save once complete.
    QCoro::Task<std::optional<NativeFirstMeeting>> meetingOperation(QString operation,
                                                                    std::optional<QString> entryAt = {});
    QCoro::Task<void> recordFirstMeetingIfComplete();
    // Set by the room engine when a visit starts.
    void setRoomVisit(std::optional<NativeRoomVisit> visit) { assign(m_roomVisit, std::move(visit)); }
    const std::optional<NativeRoomVisit>& roomVisit() const { return m_roomVisit; }
    bool writingMeeting() const { return m_writingMeeting; }
    bool meetingSaveFailed() const { return m_meetingSaveFailed; }
    const std::optional<QString>& visitNotice() const { return m_visitNotice; }
    const std::optional<QString>& welcomeLine() const { return m_welcomeLine; }
    bool hasSpoken() const { return m_hasSpoken; }

    // Account.
    QCoro::Task<void> applySignedIn(AuthUser user);
    QCoro::Task<void> signOut(bool sessionEnded);
    void resetCompanionState();
    QCoro::Task<void> disposeEngine(QString id);
    // A touch made in a desktop widget: a touch-day mark of the companion. False for a companion not
    // in the list yet, so the widget keeps the touch for a later flush.
    QCoro::Task<bool> recordWidgetTouch(QString petID, NativeCapabilities capabilities);
    NativeDayMarks& dayMarks() { return m_dayMarks; }
    NativeDayMarks& widgetDayMarks() { return m_widgetDayMarks; }

    // Gates: signed in, with the age confirmed and the current data-use consent.
    bool needsAgeConfirmation() const;
    bool needsAIDataConsent() const;
    bool signedInAndSettled() const { return m_authenticated && !needsAgeConfirmation() && !needsAIDataConsent(); }

    QString selectedCompanionName() const;
    bool selectedCompanionIsMemorial() const;
    // The selected companion's kit begins with "human" or "memorial".
    bool selectedCompanionIsHumanOrMemorial() const;
    std::optional<QString> selectedCompanionKit() const;

    // Settings, kept in the user defaults; each setter runs its step even for an unchanged value.
    void setAutoNight(bool enabled);
    void setSoundEnabled(bool enabled);
    void soundEnabledDidChange();
    void setBackgroundSound(bool enabled);
    void setVoiceVolume(double volume);
    void setBackgroundVolume(double volume);
    // Sound is on, or a voice conversation speaks whatever the setting.
    bool soundOutputAllowed() const { return m_soundEnabled || m_voiceConversationOwner.has_value(); }
    // The window that holds the voice conversation, when one does.
    const std::optional<QUuid>& voiceConversationOwner() const { return m_voiceConversationOwner; }

    const AppConfiguration& configuration() const { return m_configuration; }
    // The settings store the model and its windows share.
    UserDefaults& defaults() const { return *m_defaults; }
    PalvineClient& client() const { return *m_client; }
    AuthSession& auth() const;
    const std::shared_ptr<CompanionEngine>& engine() const { return m_engine; }
    // The room engine of the open companion: driver, clip events, touches and their saving.
    RoomEngine& roomEngine() const { return *m_roomEngine; }
    // The companion's playback core, when a renderer handed one over.
    const std::shared_ptr<CompanionPlayback>& playback() const { return m_playback; }
    // The companion's voice player.
    const std::shared_ptr<PCMPlayer>& audio() const { return m_audio; }
    // The life-intent inbox of the signed-in account.
    LifeIntentInboxLink& lifeIntents() const { return *m_lifeIntents; }

    NativeStartupPhase startupPhase() const { return m_startupPhase; }
    bool restoring() const { return m_restoring; }
    bool restored() const { return m_restored; }
    bool authenticated() const { return m_authenticated; }
    bool requiresUpdate() const { return m_requiresUpdate; }
    const std::optional<AuthUser>& user() const { return m_user; }
    const std::optional<NativeCapabilities::Features>& lifeFeatures() const { return m_lifeFeatures; }
    bool ownerMediaAvailable() const { return m_ownerMediaAvailable; }
    bool privateMediaAvailable() const { return m_privateMediaAvailable; }
    bool bondAvailable() const { return m_bondAvailable; }
    bool roomVisitsAvailable() const { return m_roomVisitsAvailable; }
    bool meetingExperienceAvailable() const { return m_meetingExperienceAvailable; }
    const QList<MacCompanion>& companions() const { return m_companions; }
    const QList<CatalogTemplate>& catalog() const { return m_catalog; }
    bool catalogBusy() const { return m_catalogBusy; }
    const std::optional<AdoptLimits>& adoptLimits() const { return m_adoptLimits; }
    const std::optional<CompanionCapacity>& capacity() const { return m_capacity; }
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    const std::optional<CompanionDetail>& detail() const { return m_detail; }
    qint64 epoch() const { return m_epoch; }
    qint64 selectionEpoch() const { return m_selectionEpoch; }
    qint64 collectionEpoch() const { return m_collectionEpoch; }
    qint64 sendEpoch() const { return m_sendEpoch; }
    const std::shared_ptr<StateWriteCoordinator>& writer() const { return m_writer; }
    const QString& engineID() const { return m_engineID; }
    const std::optional<JSONValue>& engineState() const { return m_engineState; }
    const QList<CompanionAction>& availableActions() const { return m_availableActions; }
    const QList<ChatMessage>& messages() const { return m_messages; }
    const QList<MacMemory>& memories() const { return m_memories; }
    bool memoriesLoading() const { return m_memoriesLoading; }
    bool memoriesLoaded() const { return m_memoriesLoaded; }
    const std::optional<QString>& memoriesError() const { return m_memoriesError; }
    const QList<NativeFailedChatTurn>& failedTurns() const { return m_failedTurns; }
    const QString& streamingReply() const { return m_streamingReply; }
    bool busy() const { return m_busy; }
    bool changingScene() const { return m_changingScene; }
    const std::optional<QString>& interruptedScene() const { return m_interruptedScene; }
    bool sending() const { return m_sending; }
    const std::optional<QString>& pendingText() const { return m_pendingText; }
    const std::optional<QString>& pendingClip() const { return m_pendingClip; }
    const std::optional<QString>& error() const { return m_error; }
    bool errorIsReply() const { return m_errorIsReply; }
    Destination destination() const { return m_destination; }
    const std::optional<NativeFirstMeeting>& meeting() const { return m_meeting; }
    bool meetingRecorded() const { return m_meetingRecorded; }
    QUuid roomVisitID() const { return m_roomVisitID; }
    bool soundEnabled() const { return m_soundEnabled; }
    bool backgroundSound() const { return m_backgroundSound; }
    double voiceVolume() const { return m_voiceVolume; }
    double backgroundVolume() const { return m_backgroundVolume; }
    bool autoNight() const { return m_autoNight; }
    bool startupContentLogged() const { return m_startupContentLogged; }

    void setError(std::optional<QString> error);
    void setDestination(Destination destination);

    // One-shot requests from one window to another: set by the asking window, read and cleared by the
    // window that answers.
    const std::optional<QString>& catalogFamily() const { return m_catalogFamily; }
    bool catalogRequest() const { return m_catalogRequest; }
    const std::optional<QString>& studioCreatedRequest() const { return m_studioCreatedRequest; }
    const std::optional<QString>& focusMemoriesRequest() const { return m_focusMemoriesRequest; }
    const std::optional<QString>& goodnightRequest() const { return m_goodnightRequest; }
    void setCatalogFamily(std::optional<QString> family) { assign(m_catalogFamily, std::move(family)); }
    void setCatalogRequest(bool request) { assign(m_catalogRequest, request); }
    void setStudioCreatedRequest(std::optional<QString> id) { assign(m_studioCreatedRequest, std::move(id)); }
    void setFocusMemoriesRequest(std::optional<QString> id) { assign(m_focusMemoriesRequest, std::move(id)); }
    void setGoodnightRequest(std::optional<QString> id) { assign(m_goodnightRequest, std::move(id)); }

    // The texts of a set as a JSON array, in the set's own order.
    static JSONValue jsonStringArray(const QSet<QString>& texts);

    // Requests to the main windows: the update target, showing a conversation, the notebook.
    MacWindowRequests& requests() { return m_requests; }
    const MacWindowRequests& requests() const { return m_requests; }
    // Accepts a "create" target, or a "companion" target naming a listed companion.
    bool setUpdateTarget(const JSONValue& target) { return m_requests.setUpdateTarget(target, m_companions); }
    void setUpdateTargetValue(std::optional<JSONValue> target) { m_requests.setUpdateTargetValue(std::move(target)); }

    // Shows a companion's conversation on request: the event marked read, the companion opened, a
    // request posted to the windows and the history reloaded. True when the request was posted and the
    // event, if any, marked read.
    QCoro::Task<bool> openNoteChat(QString petID, std::optional<QString> eventID);
    // Reloads the selected companion's chat history unless a turn is being sent.
    QCoro::Task<void> refreshReplyHistory(QString petID);

    // The account's task reminders: activated with the companions as listed, their room opener
    // answered here. Nothing without task reminders or when not signed in and settled.
    QCoro::Task<void> syncTaskReminders();
    void openReminderRoom(QString petID);
    // The default sign-out step: the task reminders leave with the account.
    static std::function<QCoro::Task<void>()> defaultSignOutNotifications(NativeTaskReminders* reminders);

    // Voice: which surface (a room window's context, the desktop companion) holds the voice
    // conversation, and whether a dictation runs; both re-apply the playback's mute. A claim counts only
    // from the surface that owns the playback; a release only from the holder.
    void setVoiceConversationActive(bool active, QUuid owner);
    void setDictating(bool on);
    bool dictating() const { return m_dictating; }

    // What many views ask about the open companion.
    // Signed in and settled, a filmed companion open whose scene resolves and whose idle clip is ready.
    bool canShowFilmedCompanion() const;
    // The resolved filmed scene, else the companion's own scene; empty without a detail.
    QString currentSceneID() const;
    // The user's name, else the e-mail address; empty when signed out.
    QString userDisplayName() const;

    // The local file of the open filmed companion's first ready clip of `kind` in `sceneID`, downloaded
    // (and kept) through the room's media when no file is at hand; nothing when the companion, scene or
    // clip do not match. Throws the token read's or download's error, or CancellationError when the
    // account, selection, detail or scene changed meanwhile.
    QCoro::Task<std::optional<QUrl>> readyClipFile(QString kind, QString sceneID, QString petID);

signals:
    void changed();
    // A room was started for this detail (the snapshot's, then the service's when its media differ).
    void roomStarted(const palvine::CompanionDetail& detail);

private:
    friend class RoomEngine;
    // Writes the conversation fields as a turn goes on.
    friend class MacChatTurns;
    friend class MacNoteChat;

    template <typename T> void assign(T& field, T value)
    {
        if (setIfDifferent(field, std::move(value)))
            emit changed();
    }
    template <typename T> void assignAlways(T& field, T value)
    {
        field = std::move(value);
        emit changed();
    }
    void setMessages(QList<ChatMessage> messages);
    void startRoom(const CompanionDetail& detail);
    QCoro::Task<void> finishSignIn(qint64 epoch);
    QCoro::Task<void> openCompanionNow(MacCompanion companion);
    void releaseCatalogBusy(qint64 epoch);
    void applyLimits(const CompanionCollection& collection);
    void applyMute();

    AppConfiguration m_configuration;
    std::unique_ptr<PalvineClient> m_ownedClient;
    std::unique_ptr<LifeIntentInbox> m_lifeIntentInbox;
    std::unique_ptr<LifeIntentInboxLink> m_lifeIntents;
    PalvineClient* m_client;
    std::shared_ptr<CompanionPlayback> m_playback;
    std::shared_ptr<PCMPlayer> m_audio;
    std::function<QCoro::Task<void>()> m_signOutNotifications;
    UserDefaults* m_defaults;
    std::shared_ptr<CompanionEngine> m_engine;
    double m_startupStarted;

    bool m_startupContentLogged = false;
    NativeStartupPhase m_startupPhase = NativeStartupPhase::restoring;
    bool m_restoring = false;
    bool m_restored = false;
    bool m_authenticated = false;
    bool m_requiresUpdate = false;
    std::optional<AuthUser> m_user;
    std::optional<NativeCapabilities::Features> m_lifeFeatures;
    bool m_ownerMediaAvailable = false;
    bool m_privateMediaAvailable = false;
    bool m_bondAvailable = false;
    bool m_roomVisitsAvailable = false;
    bool m_meetingExperienceAvailable = false;

    QList<MacCompanion> m_companions;
    QList<CatalogTemplate> m_catalog;
    bool m_catalogBusy = false;
    bool m_adopting = false;
    std::optional<AdoptLimits> m_adoptLimits;
    std::optional<CompanionCapacity> m_capacity;
    std::optional<QString> m_selectedID;
    std::optional<CompanionDetail> m_detail;
    qint64 m_epoch = 0;
    qint64 m_selectionEpoch = 0;
    qint64 m_collectionEpoch = 0;
    std::shared_ptr<StateWriteCoordinator> m_writer;
    QString m_engineID;
    std::optional<JSONValue> m_engineState;
    QList<CompanionAction> m_availableActions;
    QList<MacMemory> m_memories;
    bool m_memoriesLoaded = false;
    bool m_memoriesLoading = false;
    std::optional<QString> m_memoriesError;

    QList<ChatMessage> m_messages;
    QString m_streamingReply;
    QList<NativeFailedChatTurn> m_failedTurns;
    QStringList m_suggestedReplies;
    bool m_busy = false;
    bool m_sending = false;
    std::optional<QString> m_pendingText;
    std::optional<QString> m_pendingClip;
    std::optional<QString> m_error;
    bool m_errorIsReply = false;
    bool m_crisisOpen = false;
    qint64 m_sendEpoch = 0;

    Destination m_destination = Destination::companions;
    bool m_changingScene = false;
    QUuid m_sceneChangeID = QUuid::createUuid();
    std::optional<QString> m_interruptedScene;
    QHash<QString, qint64> m_guideTouchCounts;
    std::optional<CompanionDetail> m_pendingMedia;

    std::optional<NativeFirstMeeting> m_meeting;
    bool m_meetingRecorded = false;
    bool m_writingMeeting = false;
    bool m_meetingSaveFailed = false;
    QUuid m_roomVisitID = QUuid::createUuid();
    bool m_recordingVisit = false;
    std::optional<NativeRoomVisit> m_roomVisit;
    std::optional<QString> m_visitNotice;
    std::optional<QString> m_welcomeLine;
    bool m_hasSpoken = false;
    bool m_welcomeAutoAttempted = false;

    NativeDayMarks m_dayMarks;
    NativeDayMarks m_widgetDayMarks;

    std::optional<QString> m_catalogFamily;
    bool m_catalogRequest = false;
    std::optional<QString> m_studioCreatedRequest;
    std::optional<QString> m_focusMemoriesRequest;
    std::optional<QString> m_goodnightRequest;

    bool m_dictating = false;
    std::optional<QUuid> m_voiceConversationOwner;
    bool m_autoNight = true;
    bool m_soundEnabled = true;
    bool m_backgroundSound = false;
    double m_voiceVolume = 0.9;
    double m_backgroundVolume = 0.3;

    // Last, destroyed first: their tasks end before the state they read and write goes.
    std::unique_ptr<RoomEngine> m_roomEngine;
    std::unique_ptr<MacChatTurns> m_chat;
    MacWindowRequests m_requests{[this] { emit changed(); }};
    std::unique_ptr<MacNoteChat> m_noteChat;
    std::unique_ptr<MacReminders> m_reminders;
};

} // namespace palvine
