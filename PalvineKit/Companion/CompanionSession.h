#pragma once

#include "PalvineKit/Chat/ChatTurnEngine.h"
#include "PalvineKit/Companion/NativeDayMarks.h"
#include "PalvineKit/Rooms/NativeRoomLines.h"
#include "PalvineKit/Shared/MeetingExperience.h"
#include "PalvineKit/Voice/WelcomeVoicePlayback.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Account/StateResponse.h"
#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Meeting/NativeFirstMeeting.h"
#include "PalvineModels/Meeting/NativeRareEnvelope.h"
#include "PalvineModels/Rooms/NativeRoomVisit.h"
#include "PalvineModels/TimeYear/TouchSample.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/ObservableValue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class CompanionEngine;
class Clock;
class CompanionPlayback;
class PCMPlayer;
class PalvineClient;
class StateWriteCoordinator;

// The model of one companion opened by a feature view: its detail, conversation and memories, its
// engine instance, its state writer and the tasks working for it. A newer load takes over from an
// older one, which then applies nothing more. Observed through changed().
class CompanionSession : public QObject, private ChatTurnOwner {
    Q_OBJECT
public:
    // `video` plays the companion's clips; the session shares it with its creator.
    CompanionSession(PalvineClient* client, bool automaticallyPlayVideo, std::shared_ptr<CompanionPlayback> video,
                     QObject* parent = nullptr);
    // `audio` speaks the replies; `clock` times the waits for it.
    CompanionSession(PalvineClient* client, bool automaticallyPlayVideo, std::shared_ptr<CompanionPlayback> video,
                     std::shared_ptr<PCMPlayer> audio, std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~CompanionSession() override;

    // Opens the companion, or opens it again; the outcome is in the fields. Cancelling `token` stops
    // it like a newer load does, silently.
    QCoro::Task<void> load(QString companionID, CancellationToken token = {});
    // Loads the shown companion again; nothing without a detail.
    QCoro::Task<void> reload(CancellationToken token = {});

    // Starts a fresh engine instance for `detail`; throws the engine's failure.
    QCoro::Task<void> bootstrapEngine(CancellationToken token = {});
    // The actions the companion offers now; throws the engine's failure.
    QCoro::Task<void> refreshAffordances(CancellationToken token = {});
    // Asks the engine to perform an offered action whose clip is loaded; throws PalvineError::engine
    // "clip not loaded" otherwise, the engine's failure, or CancellationError when the session moved on.
    QCoro::Task<CompanionEngineOutput> performAction(CompanionAction action);
    // A touch on the companion in a pose; nothing when the engine has nothing to apply.
    QCoro::Task<std::optional<CompanionEngineOutput>> sendEngineTouch(QList<TouchSample> samples, double u, double v,
                                                                      QString pressId, std::optional<QString> guideZone,
                                                                      QString pose);
    // Replaces the conversation with the service's; never while a turn is being sent.
    QCoro::Task<void> refreshHistory(CancellationToken token = {});
    // Tells the engine about an event and applies its answer; a changed affection is saved. Nothing
    // on failure (a current session shows it) or when the session moved on meanwhile.
    QCoro::Task<std::optional<CompanionEngineOutput>> dispatch(JSONValue event, CancellationToken token = {});
    // Records that the companion was seen now, with the time-zone offset; nothing without a writer.
    static QCoro::Task<std::optional<StateResponse>> recordPresence(std::shared_ptr<StateWriteCoordinator> writer);
    // Folds messages reported by the chat state into `messages` by identifier.
    void mergeMessages(const QList<ChatMessage>& incoming);

    // One chat turn with the opened companion; true when it completed and is still current.
    QCoro::Task<bool> sendTurn(QString text, bool speak, std::optional<NativeChatPhoto> photo = {}, bool spoken = false,
                               CancellationToken caller = {});
    // Sends a failed turn again; the room's audibility decides whether the reply speaks.
    QCoro::Task<bool> retryTurn(QUuid failedTurn, CancellationToken caller = {});
    void setRoomAudible(bool audible) { assign(m_roomAudible, audible); }

    // The user entered the room: repairs and retries a failed first-meeting save, or records the visit
    // and, on a first meeting, starts the meeting script, the greeting line and the welcome exchange.
    QCoro::Task<void> begin(CancellationToken token = {});
    // Saves once that the first meeting is complete; a failure blocks retries until begin() repairs.
    QCoro::Task<void> recordFirstMeeting();
    // One step of the engine's first-meeting script ("begin", "tick", "snapshot"); nothing when there
    // is no unmet visit, or on any failure.
    QCoro::Task<std::optional<NativeFirstMeeting>> meetingStep(QString operation, std::optional<QString> entryAt,
                                                               CancellationToken token = {});
    // Loads the meeting day for the clips the companion can play and tells the engine what was found.
    QCoro::Task<void> syncMeetingDiscoveries();
    // Opens a rare envelope; when `apply` could show its kind, records the kind as discovered.
    QCoro::Task<void> openEnvelope(NativeRareEnvelope envelope, MeetingExperience::PlayReaction apply);

    // Tells the running engine instance a new profile of the same companion in the same scene and
    // adopts `detail` with the loaded kinds; throws PalvineError::invalidResponse for another companion,
    // kit or scene, the engine's failure, or CancellationError when the session moved on.
    QCoro::Task<void> applyProfile(CompanionDetail detail, QSet<QString> loadedKinds, CancellationToken token = {});
    // Takes a fetched detail of the same companion without touching the room's media; a changed
    // identity or settings drop the welcome. Throws CancellationError for another companion, kit or scene.
    QCoro::Task<void> updateProfile(CompanionDetail fetched, CancellationToken token = {});
    // Fetches and applies the companion; answers the fetched detail when its media revision changed.
    QCoro::Task<std::optional<CompanionDetail>> refreshDetail(CancellationToken token = {});
    // Fetches and applies the companion for the room; a failure is shown in `error`.
    QCoro::Task<void> refreshRoomStatus(CancellationToken token = {});
    // One state write through the writer; throws PalvineError::invalidResponse without one.
    QCoro::Task<StateResponse> writeState(JSONValue::Object patch);

    // Takes over the companion as the service now presents it in `sceneID`: a new detail, a writer from
    // its revision and a fresh engine instance. Throws PalvineError::invalidResponse when nothing is
    // open or the service presents another companion or scene, the fetch's or engine's failure, or
    // CancellationError when the session moved on.
    QCoro::Task<CompanionDetail> changeScene(QString sceneID, CancellationToken token = {});
    // The pack's scene for `look` in `room` (the companion's own room when absent), while the service
    // still presents the shown scene and no trip; adopts the fetched detail. Throws
    // PalvineError::invalidResponse otherwise.
    QCoro::Task<ClientScene> lookScene(QString look, std::optional<QString> room = std::nullopt,
                                       CancellationToken token = {});

    // Asks the engine whether the stage is quiet enough to swap the companion's media now.
    QCoro::Task<bool> stageIdleForSwap(bool speaking, bool waiting);
    // Advances a first meeting under way by one tick, saving it once complete; answers the clip it asks for.
    QCoro::Task<std::optional<EngineClipRequest>> meetingTick();

    // Plays the reaction a completed reply names, once the spoken reply has finished; a reaction that
    // cannot play, or a voice that never ends, shows the reaction-unavailable notice. Drops it silently
    // when the session moved on or another send started.
    QCoro::Task<void> runFollowUp(QUuid generation, QUuid sendID, bool waitForVoice,
                                  std::function<QCoro::Task<bool>(QString)> runner, QString text,
                                  CancellationToken token = {});

    // Records that the user chatted with the companion today; a mark left pending shows its notice
    // while the opening is still `generation`.
    QCoro::Task<void> markChatDay(CompanionSummary summary, QUuid generation);

    // True once per opening, when the first greeting's line should now be spoken on its own.
    bool claimAutoWelcome();

    // The companion's lines in the room, and the one-shot voice of its welcome line.
    NativeRoomLines& roomLines() { return m_roomLines; }
    WelcomeVoicePlayback& welcomeVoice() { return m_welcomeVoice; }
    // Speaks the welcome line once; `presenter` brings the speaking picture before the voice is heard.
    void playWelcomeVoice(std::function<QCoro::Task<bool>()> presenter);
    // Puts the greeting the room's lines showed into the conversation and reloads it.
    QCoro::Task<void> mergeShownGreeting();
    // Hands a line the engine asked for to the room's lines, unless the opening moved on or the user
    // is sending or speaking by then.
    void deliverLine(QUuid generation, QString key, CompanionDetail detail);
    // A touch's line, delivered whatever the user is doing, never voiced.
    void deliverTouchLine(QUuid generation, QString key, CompanionDetail detail);

    // The engine's answer to a clip-queue event; only ever decoded.
    struct Result;
    // Reports a clip-queue event ("request", "started", "ended") to the engine and carries out what
    // the answer leaves: touch counts and state, day marks, discoveries, the waiting clip. Answers the
    // clip to play next; throws the engine's or the decoding's failure, or CancellationError when the
    // session moved on meanwhile.
    QCoro::Task<std::optional<EngineClipRequest>> queueStep(QString operation, QString kind, qint64 priority,
                                                            std::optional<qint64> durationMs = std::nullopt,
                                                            CancellationToken token = {});
    // The same step answering only the next clip's kind.
    QCoro::Task<std::optional<QString>> queueStepKind(QString operation, QString kind, qint64 priority,
                                                      std::optional<qint64> durationMs = std::nullopt,
                                                      CancellationToken token = {});

    // Runs follow-up work nobody waits for; cancelBackgroundTasks() cancels it through its token.
    void runInBackground(std::function<QCoro::Task<void>(CancellationToken)> operation);
    const QHash<QUuid, CancellationSource>& backgroundTasks() const { return m_backgroundTasks; }

    // Ends the companion's activity: a new generation, no writer (a first meeting of three presses or
    // more not yet recorded is written through the old writer before it is retired).
    void close();
    // Writes the engine's affection with the last-seen time through the writer; a failure of a
    // current session shows the progress-not-saved text.
    QCoro::Task<void> saveEngineAffection();

    // Silences the stage and the chat between uses; asks the engine to clear its queue.
    void reset();
    void cancelBackgroundTasks();
    void finishLoading(QUuid generation);

    // Constant references.
    PalvineClient* client() const { return m_client; }
    const std::shared_ptr<CompanionEngine>& engine() const { return m_engine; }
    const std::shared_ptr<CompanionPlayback>& video() const { return m_video; }
    const std::shared_ptr<PCMPlayer>& audio() const { return m_audio; }
    bool automaticallyPlayVideo() const { return m_automaticallyPlayVideo; }
    NativeDayMarks& dayMarks() { return m_dayMarks; }
    MeetingExperience& meetingExperience() { return m_meetingExperience; }

    // Observed fields.
    const std::optional<CompanionDetail>& detail() const { return m_detail; }
    const QList<ChatMessage>& messages() const { return m_messages; }
    const QList<CompanionMemory>& memories() const { return m_memories; }
    const QList<NativeFailedChatTurn>& failedTurns() const { return m_failedTurns; }
    bool loading() const { return m_loading; }
    bool sending() const { return m_sending; }
    const std::optional<QString>& pendingText() const { return m_pendingText; }
    const std::optional<QString>& error() const { return m_error; }
    bool errorIsReply() const { return m_errorIsReply; }
    const QString& draft() const { return m_draft; }
    const std::optional<ChatReply>& reply() const { return m_reply; }
    const std::optional<QString>& historyUnavailableReason() const { return m_historyUnavailableReason; }
    const std::optional<QString>& voiceUnavailableReason() const { return m_voiceUnavailableReason; }
    const std::optional<QString>& lookupUnavailableReason() const { return m_lookupUnavailableReason; }
    const std::optional<QString>& reactionUnavailableReason() const { return m_reactionUnavailableReason; }
    bool listening() const { return m_listening; }
    const std::optional<ChatTaskProposal>& taskProposal() const { return m_taskProposal; }
    const QList<CompanionAction>& availableActions() const { return m_availableActions; }
    const std::optional<QString>& pendingClip() const { return m_pendingClip; }
    const std::optional<NativeRoomVisit>& roomVisit() const { return m_roomVisit; }
    const std::optional<QString>& visitNotice() const { return m_visitNotice; }
    QUuid visitID() const { return m_visitID; }
    bool recordingVisit() const { return m_recordingVisit; }
    const QSet<QString>& loadedKinds() const { return m_loadedKinds; }
    const QHash<QString, qint64>& guideTouchCounts() const { return m_guideTouchCounts; }
    const std::optional<QString>& welcomeLine() const { return m_welcomeLine; }
    bool hasSpoken() const { return m_hasSpoken; }
    bool welcomeAutoAttempted() const { return m_welcomeAutoAttempted; }
    const std::optional<NativeFirstMeeting>& meeting() const { return m_meeting; }
    bool meetingRecorded() const { return m_meetingRecorded; }
    bool writingMeeting() const { return m_writingMeeting; }
    bool meetingSaveFailed() const { return m_meetingSaveFailed; }
    const QString& engineID() const { return m_engineID; }
    const std::optional<JSONValue>& engineState() const { return m_engineState; }
    const std::optional<CompanionEngineOutput>& engineOutput() const { return m_engineOutput; }
    const std::optional<NativeCapabilities>& capabilities() const { return m_capabilities; }
    const std::shared_ptr<StateWriteCoordinator>& writer() const { return m_writer; }
    QUuid generation() const { return m_generation; }
    QUuid sendTaskID() const { return m_chat.sendTaskID(); }
    // When the room lines last saw the companion opened; taken from the first detail of an opening.
    const std::optional<QString>& openedSeenAt() const { return m_openedSeenAt; }

    void setDraft(const QString& draft);
    void setError(std::optional<QString> error);
    void setMessages(QList<ChatMessage> messages);
    void setLoadedKinds(QSet<QString> kinds);
    void setMeeting(std::optional<NativeFirstMeeting> meeting) { assignAlways(m_meeting, std::move(meeting)); }
    void setEngineState(std::optional<JSONValue> state) { assign(m_engineState, std::move(state)); }

signals:
    void changed();

private:
    // The chat turn's view of this session.
    PalvineClient* turnClient() const override { return m_client; }
    std::optional<QString> turnCompanionID() const override;
    QUuid turnGeneration() const override { return m_generation; }
    bool turnSending() const override { return m_sending; }
    void beginTurn(const QString& text) override;
    QCoro::Task<void> noteInteraction(CancellationToken token) override;
    JSONValue::Object turnSnapshot() const override;
    void applyTurnEvent(const ChatEvent& event, const ChatTurnState& turn) override;
    void completeTurn(const ChatTurnState& turn, const ChatMessage& userMessage) override;
    void setConversation(QList<ChatMessage> messages) override { setMessages(std::move(messages)); }
    void noteHistoryUnavailable() override;
    void keepFailedTurn(NativeFailedChatTurn turn) override;
    const QList<NativeFailedChatTurn>& failedTurnList() const override { return m_failedTurns; }
    std::optional<NativeFailedChatTurn> takeFailedTurn(QUuid id) override;
    void finishSend(QUuid generation, QUuid sendID) override;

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
    bool isCurrent(QUuid token) const { return m_generation == token; }
    void retarget();
    void showLoadFailure(QUuid token, std::exception_ptr failure);
    void applyEngineOutput(const CompanionEngineOutput& output);
    QCoro::Task<void> retryFirstMeetingSave(CancellationToken token);
    QCoro::Task<void> recordVisit(CancellationToken token);
    void clearRecordingVisit(QUuid generation);
    QString firstGreetingLine() const;
    QString meetingScene() const;
    static QCoro::Task<bool> applyEnvelope(QPointer<CompanionSession> self, QUuid generation, QString petID,
                                           QString scene, MeetingExperience::PlayReaction apply, QString kind);
    static QCoro::Task<void> runBackground(QPointer<CompanionSession> self, QUuid id,
                                           std::function<QCoro::Task<void>(CancellationToken)> operation,
                                           CancellationToken token);
    static QCoro::Task<void> reportDiscovery(QPointer<CompanionSession> self, QUuid generation, QString petID,
                                             QString scene, QString discovery);
    void applyTouchCounts(const JSONValue& touchState);
    static bool sameSetting(const CompanionDetail& current, const CompanionDetail& next);
    bool dayMarkCounts(bool touchDay) const;
    static QCoro::Task<void> welcome(QPointer<CompanionSession> self, QString companionID, QUuid generation,
                                     CancellationToken token);

    PalvineClient* m_client;
    bool m_automaticallyPlayVideo;
    std::shared_ptr<CompanionPlayback> m_video;
    std::shared_ptr<PCMPlayer> m_audio;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<CompanionEngine> m_engine;
    NativeDayMarks m_dayMarks;
    MeetingExperience m_meetingExperience;

    std::optional<CompanionDetail> m_detail;
    QList<NativeFailedChatTurn> m_failedTurns;
    QList<ChatMessage> m_messages;
    QList<CompanionMemory> m_memories;
    bool m_loading = false;
    bool m_sending = false;
    std::optional<QString> m_pendingText;
    std::optional<QString> m_error;
    bool m_errorIsReply = false;
    QString m_draft;
    std::optional<ChatReply> m_reply;
    std::optional<QString> m_voiceUnavailableReason;
    std::optional<QString> m_historyUnavailableReason;
    std::optional<QString> m_lookupUnavailableReason;
    std::optional<QString> m_reactionUnavailableReason;
    bool m_listening = false;
    std::optional<ChatTaskProposal> m_taskProposal;
    QList<CompanionAction> m_availableActions;
    std::optional<QString> m_pendingClip;
    std::optional<NativeRoomVisit> m_roomVisit;
    std::optional<QString> m_visitNotice;
    QUuid m_visitID = QUuid::createUuid();
    bool m_recordingVisit = false;
    QSet<QString> m_loadedKinds;
    QHash<QString, qint64> m_guideTouchCounts;
    std::optional<QString> m_welcomeLine;
    // The welcome exchange of this opening; cancelled when the user speaks or the companion changes.
    CancellationSource m_welcomeTask;
    bool m_hasSpoken = false;
    bool m_welcomeAutoAttempted = false;
    std::optional<NativeFirstMeeting> m_meeting;
    bool m_meetingRecorded = false;
    bool m_writingMeeting = false;
    bool m_meetingSaveFailed = false;
    QString m_engineID;
    std::optional<JSONValue> m_engineState;
    std::optional<CompanionEngineOutput> m_engineOutput;
    std::optional<NativeCapabilities> m_capabilities;
    std::shared_ptr<StateWriteCoordinator> m_writer;
    QUuid m_generation = QUuid::createUuid();
    bool m_roomAudible = false;
    std::optional<QString> m_openedSeenAt;
    // Work the session started and cancels at the next load.
    QHash<QUuid, CancellationSource> m_backgroundTasks;
    NativeRoomLines m_roomLines;
    WelcomeVoicePlayback m_welcomeVoice;
    ChatTurnEngine m_chat{*this};
};

} // namespace palvine
