#pragma once

#include "PalvineKit/Chat/NativeReplyBody.h"
#include "PalvineKit/Radio/NativeRadio.h"
#include "PalvineKit/Rooms/NativeRoomLines.h"
#include "PalvineKit/Rooms/NativeRoomList.h"
#include "PalvineKit/Shared/MeetingExperience.h"
#include "PalvineKit/Voice/WelcomeVoicePlayback.h"
#include "PalvineMedia/Prefetch/CompanionHoverPrefetch.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/TimeYear/TouchSample.h"
#include "Platform/Async/TaskHandle.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace palvine {

class MacAppModel;
class SceneMedia;

// The application model's room engine: the once-a-second driver, the clip events and the engine's
// clip queue, touches and the saving of what they changed. It works on its model's state; every step
// that suspends compares the model's epochs and engine instance before it applies anything.
class RoomEngine : public QObject {
    Q_OBJECT
public:
    enum class Flag { changingScene, recordingVisit };

    explicit RoomEngine(MacAppModel& model);
    ~RoomEngine() override;

    // A fresh engine instance for the companion (the previous one disposed), and the actions its room
    // offers. Throw the engine's and the coder's failures; a stale answer is dropped silently.
    QCoro::Task<void> bootstrapEngine(CompanionDetail detail);
    QCoro::Task<void> refreshAffordances(CompanionDetail detail);

    // The selected companion's record again from the service, folded into the open detail without
    // touching the media on stage; the engine's profile follows it.
    QCoro::Task<void> reloadDetail();
    // Throws CancellationError when the fetched detail no longer fits the open room or the epochs moved.
    QCoro::Task<void> applyReloadedDetail(CompanionDetail fetched, qint64 epoch, qint64 selectionEpoch);

    // Driver start: stage preparation, the clip handlers, the idle restart and the driver task, all
    // bound to this pair of epochs.
    void startRoomDriver(qint64 epoch, qint64 selectionEpoch);
    void stopRoomDriver();
    bool driverRunning() const { return m_driver.isRunning(); }
    QCoro::Task<void> runEngineDriver(qint64 epoch, qint64 selectionEpoch, CancellationToken token = {});
    // One second of the driver: the first-meeting step or a tick, and the clip either asks for.
    QCoro::Task<void> driveOnce(qint64 epoch, qint64 selectionEpoch);
    QCoro::Task<void> restartIdleAtStart(qint64 epoch, qint64 selectionEpoch);
    // Nothing busy on the stage or in the model: the driver may advance the engine.
    bool companionIsIdle() const;

    // Engine calls for the open companion.
    QCoro::Task<std::optional<JSONValue::Object>> sendEngineEvent(JSONValue event);
    QCoro::Task<std::optional<EngineClipRequest>> reportEngineOperation(QString operation, QString kind,
                                                                        qint64 durationMs, double priority);
    QCoro::Task<void> applyEngineOutput(JSONValue answer);
    // After a stopped reply: the engine settles back to its idle clip.
    void clearToIdle();

    // Clip events of the stage.
    QCoro::Task<void> clipStarted(QString kind, qint64 durationMs, qint64 priority, qint64 epoch,
                                  qint64 selectionEpoch);
    QCoro::Task<std::optional<EngineClipRequest>> clipEnded(QString kind, qint64 epoch, qint64 selectionEpoch);

    // Reports this opening's visit once; after a failed first-meeting save, retries that save instead.
    // A visit report that fails waits longer before each new try.
    QCoro::Task<void> recordRoomVisit();
    QCoro::Task<void> visitCheckAfterClipStart(std::optional<QUuid> owner, qint64 epoch, qint64 selectionEpoch);

    // A room action the user picked on the surface `owner`; refusals the user should see go to the
    // model's error text.
    QCoro::Task<void> performAction(CompanionAction action, QUuid owner);

    // Waits, with the "preparing" notice shown, for the file of an action's clip that the room lists but
    // has not fetched yet, fetching it meanwhile. False when the wait was abandoned.
    QCoro::Task<bool> waitForActionFootage(QString kind, qint64 selectionEpoch, QString scene, QUuid owner);

    // Goodnight from the surface `owner`: the reply stops, the companion goes to its night room when it
    // has one and sleeps.
    QCoro::Task<void> goodnight(QUuid owner);
    // Once a night, between 20:00 and 05:59 local time, the companion moves to the night room by itself.
    QCoro::Task<void> applyAutoNight(QDateTime now);
    // The night an instant belongs to: its local date, the day before until 06:00.
    static QDate nightDate(const QDateTime& now);

    // Scenes: the room on the live stage, and the move to another room or look, staged off screen and
    // handed over in one step. A failure after the service took the move reopens the room.
    QCoro::Task<void> loadRoom(CompanionDetail detail, qint64 selectionEpoch);
    QCoro::Task<void> changeScene(ClientScene target);
    std::optional<ClientScene> baseScene(const QString& roomID) const;
    void finishSceneChange(const QUuid& changeID);
    // Takes the open companion to `look` in `room` (its current room when absent). Throws
    // PalvineError::invalidResponse when the move is refused or did not happen, CancellationError when
    // the selection moved after the fresh record was adopted.
    QCoro::Task<void> enterRoom(QString look, std::optional<QString> room = {});
    void showTransitionUnavailable();
    QCoro::Task<void> signalLookChanged(QString companionID);
    // The meeting of the day: the kinds found so far go to the engine, and an envelope opens with its clip.
    QCoro::Task<void> discoverMeetingKinds();
    QCoro::Task<void> openMeeting(NativeRareEnvelope envelope, QUuid owner);
    // Plays the clip an opened envelope names for the meeting opened on `owner`; true once it shows.
    QCoro::Task<bool> playMeetingClip(QString kind, QString engineID, QUuid owner, QString petID, QString sceneID);
    MeetingExperience& meetingExperience() { return m_meetingExperience; }

    // The companion's own opening greeting in place of the local welcome line, posted back with its
    // receipt and put at the head of the conversation; one at a time, for the opening that started it.
    void startOpeningGreeting(QString companionID, qint64 epoch, qint64 selectionEpoch);
    QCoro::Task<void> deliverOpeningGreeting(QString companionID, qint64 epoch, qint64 selectionEpoch,
                                             CancellationToken token = {});
    void cancelOpeningGreeting() { m_welcome.cancel(); }

    // The pointer rests on a companion's card: its room's first frame is fetched ahead of the opening.
    void hoverCompanion(const QString& companionID, bool hovering);
    static QCoro::Task<void> prefetchHoveredCompanion(QPointer<RoomEngine> self, QString companionID, QString account,
                                                      qint64 epoch);

    // Every driver second: the meeting day kept fresh, the companion re-read every ten minutes, and a
    // changed pack swapped in while the companion stands idle and the engine agrees.
    QCoro::Task<void> refreshMediaIfDue(qint64 epoch, qint64 selectionEpoch);
    QCoro::Task<void> swapPack(qint64 epoch, qint64 selectionEpoch, QString companionID, QString kit,
                               CompanionDetail pending);
    // The moment put to the engine before a swap.
    JSONValue::Object mediaRefreshMoment() const;
    void noteOpening();

    // The room's media source; its files stay pinned in the cache while the stage uses them.
    void setSceneMedia(std::shared_ptr<SceneMedia> media);
    std::shared_ptr<SceneMedia> sceneMedia();

    // Touches on the stage.
    QCoro::Task<std::optional<CompanionEngineOutput>> touch(QList<TouchSample> samples, QPointF at, QString pressID,
                                                            QUuid owner, std::optional<QString> guideZone = {});
    QCoro::Task<std::optional<QString>> zone(QPointF at, QUuid owner);

    // Writes a partial state update of the open companion; true when it was written for the companion
    // still open.
    QCoro::Task<bool> saveRoomState(JSONValue::Object patch);
    // The scene on stage for the open companion: its filmed pack's resolved scene, else its room.
    QString currentSceneID() const;

    void clearFlag(Flag flag, qint64 epoch, qint64 selectionEpoch);

    // The selected companion's memories; one load at a time.
    QCoro::Task<void> loadMemories();
    void finishMemoriesLoad(qint64 epoch, qint64 selectionEpoch);

    const std::optional<QString>& reactionNotice() const { return m_reactionNotice; }
    const QHash<QString, qint64>& guideTouchCounts() const;

    // Rooms ---------------------------------------------------------------------------------------------
    // The room the open companion is in: its filmed scene's room, else the one the service names.
    std::optional<QString> currentRoomID() const;
    // The room's display name from the room list, else the stage's label for its scene.
    QString currentRoomTitle() const;
    const NativeRoomList& roomList() const { return m_roomList; }
    // The selected companion's rooms again; a list that arrives for another selection is dropped.
    QCoro::Task<void> refreshRoomList(CancellationToken token = {});
    // What the companion could do in its other rooms, from the engine's guide to the scene on stage.
    const QList<NativeReplyBody::Elsewhere>& elsewhereMoves() const { return m_elsewhereMoves; }
    void setElsewhereMoves(QList<NativeReplyBody::Elsewhere> moves);
    QCoro::Task<void> refreshElsewhereMoves();
    // Takes the companion to the base look of `room` and plays `kind` there once its file is ready, for
    // the surface `owner`.
    QCoro::Task<void> playActivity(QString kind, QString room, QUuid owner, CancellationToken token = {});

    // The radio plays the open companion's songs and its room's ambience; it starts afresh only for
    // another companion.
    NativeRadio& radio() { return m_radio; }
    const std::optional<QString>& radioPetID() const { return m_radioPetID; }
    QCoro::Task<void> syncRadioCompanion();
    // Runs syncRadioCompanion on its own; started for each opening and after each move.
    void startRadioSync();

    // Break reminders ----------------------------------------------------------------------------------
    // The reminder bubble's title for the open companion's kind.
    QString focusBreakTitle() const;
    // A spoken break cue from the companion's focus lines: `show` gets the line's text; its recording
    // plays on the reminder voice. Only a human companion speaks, with sound on.
    QCoro::Task<void> cueFocusBreak(QUuid owner, bool sound, std::function<void(QString)> show);
    void cancelDesktopReminderVoice();
    const std::optional<QUuid>& desktopReminderRequest() const { return m_desktopReminderRequest; }
    WelcomeVoicePlayback& desktopReminderVoice() { return m_desktopReminderVoice; }

    // Spoken lines ----------------------------------------------------------------------------------
    // The room's lines of the open companion and the one-shot voice of its welcome line.
    NativeRoomLines& roomLines() { return m_roomLines; }
    WelcomeVoicePlayback& welcomeVoice() { return m_welcomeVoice; }
    // Another companion is opened: its lines start afresh, stamped with when it was last seen.
    void resetLines(const std::optional<QString>& lastSeenAt);
    // A reply was sent or stopped: the line's voice and the speech clock stop; the text stays.
    void silenceLines();
    // Speaks the composed welcome line once per opening, turning the sound on for it.
    void playWelcomeLine(QUuid owner);
    // May a room line be heard now on the surface `owner`: same engine, sound on, the stage held, no
    // scene change; readies the companion to speak unless it is away on a trip.
    QCoro::Task<bool> roomLineMayStart(QString engineID, QUuid owner);
    // Shows and speaks a line once the stage is done with a trip (at most 20 s of waiting).
    QCoro::Task<void> sayLineAfterTrip(QString text, std::optional<QString> recording, QUuid owner);
    // A companion met before greets the user coming back, through the room's lines.
    QCoro::Task<void> greetReturnVisit(CompanionDetail detail);
    // Speaks the room's line with the companion's voice when the surface `owner` holds the stage.
    void speakRoomLine(QUuid owner);
    // The three hooks spoken lines call back: before the audio, when the line begins, after it started.
    std::function<QCoro::Task<bool>()> welcomeVoiceMayStart(QString engineID, QUuid owner);
    std::function<QCoro::Task<void>()> welcomeVoiceNoteScene(QString engineID, CompanionDetail detail);
    std::function<void()> welcomeVoiceFinished(qint64 epoch, qint64 selectionEpoch);
    // Moves the companion's face with the voice every 20 ms until the voice ends (180 s at most).
    void startSpeechClock(qint64 epoch, qint64 selectionEpoch);
    void stopSpeechClock() { m_speechClock.cancel(); }
    // Waits while the welcome line is being fetched; false when the selection moved meanwhile.
    QCoro::Task<bool> waitForWelcomeVoice(qint64 selectionEpoch);
    bool speechClockRunning() const { return m_speechClock.isRunning(); }

    // Hold-to-talk and break-panel hooks.
    bool canStartDictation() const;
    void dictationBegan();
    void dictationEnded();
    QCoro::Task<bool> sendDictation(QString words);
    struct BreakCompanion {
        QString name;
        QString family;
    };
    std::optional<BreakCompanion> breakCompanion(const QString& companionID) const;
    // The first non-empty piece of a kit identifier at "@".
    static QString kitFamily(const QString& kitID);

    // The engine input's "at": now in milliseconds since 1970.
    static double nowMs();
    // The local hour, 0-23.
    static int localHour();

private:
    bool isCurrent(qint64 epoch, qint64 selectionEpoch) const;
    JSONValue loadedKinds() const;
    std::optional<JSONValue> currentZones() const;
    QCoro::Task<void> saveAffection(QString engineID, double affection);
    QCoro::Task<void> loadActionFootage(QString kind, qint64 selectionEpoch, QString scene, CancellationToken token);
    void clearReactionNotice(qint64 selectionEpoch);
    struct SceneChange;
    bool changeHolds(const SceneChange& change) const;
    bool stageHolds(const SceneChange& change) const;
    QCoro::Task<void> runSceneChange(SceneChange change, ClientScene target);
    QCoro::Task<void> failSceneChange(SceneChange change, std::exception_ptr failure);
    bool refuseSceneChange(const ClientScene& target);

    MacAppModel& m_model;
    std::optional<QString> m_reactionNotice;
    NativeRoomList m_roomList;
    QList<NativeReplyBody::Elsewhere> m_elsewhereMoves;
    NativeRadio m_radio;
    std::optional<QString> m_radioPetID;
    std::optional<QUuid> m_desktopReminderRequest;
    WelcomeVoicePlayback m_desktopReminderVoice;
    // The affection last written for the open engine instance; equal values are not written again.
    std::optional<double> m_savedAffection;
    QString m_savedAffectionEngine;
    // Back-off of the visit report of one opening.
    QUuid m_visitBackoffFor;
    int m_visitFailures = 0;
    std::chrono::steady_clock::duration m_visitRetryAt{};
    std::shared_ptr<SceneMedia> m_sceneMedia;
    std::chrono::steady_clock::duration m_lastMediaRead{};
    std::optional<std::chrono::steady_clock::duration> m_lastMeetingRead;
    QString m_meetingScene;
    MeetingExperience m_meetingExperience;
    CompanionHoverPrefetch m_hoverPrefetch;
    NativeRoomLines m_roomLines;
    WelcomeVoicePlayback m_welcomeVoice;
    TaskHandle m_speechClock{this};
    TaskHandle m_welcome{this};
    TaskHandle m_footageLoad{this};
    TaskHandle m_driver{this};
};

} // namespace palvine
