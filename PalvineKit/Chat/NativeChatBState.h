#pragma once

#include "PalvineKit/Chat/NativeChatBService.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Chat/NativeChatBCapabilities.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/Chat/NativeChatMemory.h"
#include "PalvineModels/Chat/NativeReplyAlternates.h"
#include "PalvineModels/Chat/NativeReplyLength.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/SharedResult.h"
#include "Platform/Async/TaskHandle.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace palvine {

// The extras around one conversation with a companion: reply versions, memories and pins, marks, reply
// length, first-meeting lines, topics and calls. The message list stays with the owner, which hands
// it over with sync() and takes rebuilt messages back through the messages handler. Service work runs
// one operation at a time and never throws; results of an earlier configuration are dropped.
// Observed through changed(), which fires only on real changes.
class NativeChatBState : public QObject {
    Q_OBJECT
public:
    enum class Feature { alternates, pins, pairedFeedback, replyLength, topics, callFollowUp };

    struct Notice {
        enum class Kind { remembered, pinned, cap };
        Kind kind = Kind::cap;
        QStringList memoryIDs; // remembered
        QString messageID;     // pinned
        static Notice remembered(QStringList ids) { return {Kind::remembered, std::move(ids), {}}; }
        static Notice pinned(QString messageID) { return {Kind::pinned, {}, std::move(messageID)}; }
        static Notice cap() { return {}; }
        bool operator==(const Notice&) const = default;
    };

    using MessagesHandler = std::function<void(QList<ChatMessage>)>;
    // An operation of the runner: awaits the service for the conversation and applies its own result.
    using Operation = std::function<QCoro::Task<void>(std::shared_ptr<NativeChatBService>, QString)>;

    struct Extras {
        std::optional<QList<NativeChatMemory>> memories = std::nullopt;
        std::optional<QStringList> firstMeeting = std::nullopt;
        std::optional<std::map<QString, NativeMemoryUse>> memoryUses = std::nullopt;
        std::optional<QList<NativeChatTopic>> topics = std::nullopt;
        std::optional<QList<NativeChatCall>> calls = std::nullopt;
        std::optional<NativeReplyLength> length = std::nullopt;
        QList<NativeChatMemory> newMemories = {};
    };

    static constexpr qsizetype pinLimit = 20;
    static constexpr qsizetype shownLimit = 3;
    static constexpr std::chrono::seconds noticeDuration{4};
    static constexpr std::chrono::seconds thanksDuration{2};
    static constexpr std::chrono::seconds topicCheckInterval{60};
    static constexpr qint64 announcementSpacingSeconds = 600;

    explicit NativeChatBState(std::shared_ptr<Clock> clock = Clock::shared(), QObject* parent = nullptr);
    ~NativeChatBState() override;

    // Observed values.
    const NativeChatBCapabilities& capabilities() const { return m_capabilities; }
    const QString& conversation() const { return m_conversation; }
    bool memorial() const { return m_memorial; }
    const QList<NativeChatMemory>& memories() const { return m_memories; }
    const std::map<QString, NativeReplyAlternates>& alternates() const { return m_alternates; }
    NativeReplyLength length() const { return m_length; }
    const QStringList& firstMeeting() const { return m_firstMeeting; }
    const QList<NativeChatTopic>& topics() const { return m_topics; }
    const QList<NativeChatCall>& calls() const { return m_calls; }
    const std::map<QString, NativeMemoryUse>& memoryUses() const { return m_memoryUses; }
    const std::map<QString, ChatFeedbackMark>& marks() const { return m_marks; }
    const QSet<QString>& rated() const { return m_rated; }
    const std::optional<QString>& asking() const { return m_asking; }
    const std::optional<QString>& thanking() const { return m_thanking; }
    const std::optional<QString>& suggestShorter() const { return m_suggestShorter; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& replacing() const { return m_replacing; }
    const std::optional<QString>& failedAlternate() const { return m_failedAlternate; }
    const std::optional<QString>& failure() const { return m_failure; }
    const std::optional<Notice>& notice() const { return m_notice; }
    const std::optional<QString>& focusedMemoryID() const { return m_focusedMemoryID; }
    bool showingMemories() const { return m_showingMemories; }
    const std::optional<QString>& newestReplyID() const { return m_newestReplyID; }
    bool listening() const { return m_listening; }
    bool distressed() const { return m_distressed; }
    bool saidGoodnight() const { return m_saidGoodnight; }
    const std::optional<NativeChatTopic>& selectedTopic() const { return m_selectedTopic; }
    const std::map<QString, CompanionMemory>& wireMemories() const { return m_wireMemories; }
    const QSet<QString>& settledReplies() const { return m_settledReplies; }
    const std::map<QString, QString>& pinnedIDs() const { return m_pinnedIDs; }
    const std::set<Feature>& unavailable() const { return m_unavailable; }
    const QSet<QString>& announced() const { return m_announced; }
    bool topicsOpened() const { return m_topicsOpened; }
    const std::optional<QString>& callID() const { return m_callID; }
    bool endingCall() const { return m_endingCall; }
    const QSet<QString>& removedMemoryIDs() const { return m_removedMemoryIDs; }
    const std::optional<QString>& lastHistoryID() const { return m_lastHistoryID; }
    const std::optional<QDateTime>& lastAnnouncement() const { return m_lastAnnouncement; }
    QUuid epoch() const { return m_epoch; }
    bool hasCallStart() const { return m_callStart != nullptr; }

    // Configuration and mode flags.
    void configure(QString conversation, bool memorial, NativeChatBCapabilities capabilities,
                   std::shared_ptr<NativeChatBService> service, MessagesHandler onMessages);
    void setMemorial(bool memorial);
    void update(std::optional<bool> listening, std::optional<bool> distressed, std::optional<bool> saidGoodnight);
    void clearFirstMeeting();
    void sync(const QList<ChatMessage>& messages, bool reset);
    void applyExtras(Extras extras, const QDateTime& now);

    // Gates.
    bool hasService() const { return m_service != nullptr; }
    bool pinsEnabled() const { return hasService() && m_capabilities.pins; }
    bool lengthEnabled() const { return hasService() && m_capabilities.replyLength; }
    bool pairedFeedbackEnabled() const { return hasService() && m_capabilities.pairedFeedback; }
    bool memoriesEnabled() const { return hasService() && m_capabilities.memories; }
    bool topicsAllowed() const;

    // The runner and the notice.
    QCoro::Task<void> run(std::optional<Feature> feature, Operation operation);
    void endBusy(QUuid epoch);
    void markUnavailable(Feature feature);
    void showNotice(Notice notice);
    void dismissNotice();

    // Memories and pins.
    QList<NativeChatMemory> pinnedMemories() const;
    QList<NativeChatMemory> memories(NativeMemoryGroup group) const;
    bool isPinned(const QString& messageID) const;
    std::optional<NativeMemoryUse> memoryUse(const QString& messageID) const;
    QCoro::Task<void> togglePin(ChatMessage message);
    QCoro::Task<void> removeMemory(QString id);
    QCoro::Task<void> reviseMemory(QString id, QString content, bool confirm = false);
    QCoro::Task<void> confirmMemory(QString id);
    void absorb(const CompanionMemory& memory);
    void markSeen(const QString& memoryID);
    void focusMemory(std::optional<QString> id);

    // Reply versions.
    bool canRegenerate(const ChatMessage& message) const;
    QString displayText(const ChatMessage& message) const;
    QCoro::Task<void> regenerate(ChatMessage message);
    QCoro::Task<void> moveVersion(qint64 offset, ChatMessage message);
    void applyVersions(const ChatRegenerateResponse& answer, const ChatMessage& message);

    // History and replies.
    void applyHistory(const QList<ChatMessage>& messages, const std::optional<QList<CompanionMemory>>& memories,
                      const std::optional<JSONValue>& settings, const std::optional<ChatReply>& reply);
    void recordMemoryUse(const std::optional<MemorySource>& source, const QString& messageID, const QString& text);

    // Marks and reply length.
    std::optional<ChatFeedbackMark> feedbackMark(const ChatMessage& message) const;
    QCoro::Task<void> rate(QString value, ChatMessage message);
    QCoro::Task<void> giveReason(QString reason, ChatMessage message);
    void stopAsking();
    QCoro::Task<void> setLength(NativeReplyLength length);

    // Topics.
    QCoro::Task<void> watchTopics(CancellationToken token = {});
    QCoro::Task<void> refreshTopics();
    QCoro::Task<void> skipTopics();
    QCoro::Task<void> dismissTopic(QString topicID);
    QCoro::Task<void> pickTopic(QString topicID);
    void applyTopics(const ChatTopicsResponse& answer);

    // Calls.
    void startCall(std::optional<QString> mode);
    QCoro::Task<bool> callStarted();
    QCoro::Task<void> endCall();

signals:
    void changed();

private:
    using CallStart = SharedResult<std::optional<ChatCallStart>>;

    template <typename T> void assign(T& field, T value)
    {
        if (!(field == value)) {
            field = std::move(value);
            emit changed();
        }
    }
    void notify() { emit changed(); }
    QString failureText(const std::exception_ptr& error) const;
    void reportFailure(const std::exception_ptr& error, Feature feature);
    QCoro::Task<void> runTopicAction(ChatTopicAction action, std::optional<QString> topicID);
    QCoro::Task<void> sendMark(ChatMessage message, std::optional<QString> value, std::optional<QString> reason);
    void switchOn(Feature feature);
    static NativeChatMemory sourceMemory(const QString& id, const QString& content, const QDateTime& now);
    void showRemembered(QStringList ids, const QDateTime& now);

    std::shared_ptr<Clock> m_clock;
    NativeChatBCapabilities m_capabilities;
    QString m_conversation;
    bool m_memorial = false;
    QList<NativeChatMemory> m_memories;
    std::map<QString, NativeReplyAlternates> m_alternates;
    NativeReplyLength m_length = NativeReplyLength::normal;
    QStringList m_firstMeeting;
    QList<NativeChatTopic> m_topics;
    QList<NativeChatCall> m_calls;
    std::map<QString, NativeMemoryUse> m_memoryUses;
    std::map<QString, ChatFeedbackMark> m_marks;
    QSet<QString> m_rated;
    std::optional<QString> m_asking;
    std::optional<QString> m_thanking;
    std::optional<QString> m_suggestShorter;
    bool m_busy = false;
    std::optional<QString> m_replacing;
    std::optional<QString> m_failedAlternate;
    std::optional<QString> m_failure;
    std::optional<Notice> m_notice;
    std::optional<QString> m_focusedMemoryID;
    bool m_showingMemories = false;
    std::optional<QString> m_newestReplyID;
    bool m_listening = false;
    bool m_distressed = false;
    bool m_saidGoodnight = false;
    std::optional<NativeChatTopic> m_selectedTopic;
    std::shared_ptr<NativeChatBService> m_service;
    MessagesHandler m_onMessages;
    std::map<QString, CompanionMemory> m_wireMemories;
    QSet<QString> m_settledReplies;
    std::map<QString, QString> m_pinnedIDs;
    std::set<Feature> m_unavailable;
    QSet<QString> m_announced;
    bool m_topicsOpened = false;
    std::unique_ptr<CallStart> m_callStart;
    std::optional<QString> m_callID;
    bool m_endingCall = false;
    QSet<QString> m_removedMemoryIDs;
    std::optional<QString> m_lastHistoryID;
    std::optional<QDateTime> m_lastAnnouncement;
    QUuid m_epoch = QUuid::createUuid();
    TaskHandle m_noticeTask{this};
    TaskHandle m_thanksTask{this};
};

} // namespace palvine
