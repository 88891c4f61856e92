// The chat group: the streamed turn and the extras around it. Each extra is one request through the
// typed send; none keeps state.
#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"

#include "PalvineModels/Chat/ChatCallStartRequest.h"
#include "PalvineModels/Chat/ChatFeedbackRequest.h"
#include "PalvineModels/Chat/ChatFeedbackResponse.h"
#include "PalvineModels/Chat/ChatMemoryRevisionRequest.h"
#include "PalvineModels/Chat/ChatPinResponse.h"
#include "PalvineModels/Chat/ChatRegenerateRequest.h"
#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/ChatSend/NativeChatDeadline.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/SafeInteger.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Stores/VoiceWireTrace.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/NDJSONParser.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/Log.h"

#include <chrono>
#include <limits>

namespace palvine {

ChatEndpoints PalvineClient::chat()
{
    return ChatEndpoints(*this);
}

namespace {

PALVINE_LOG_CATEGORY(logChatWire, "com.palvine.app", "ChatSend")

constexpr int chatTimeoutMs = 25'000;
constexpr qsizetype singleDocumentLimit = 1'000'000;
constexpr qsizetype errorBodyLimit = 4'096;
constexpr qsizetype identifierLimit = 128;
constexpr qsizetype momentIDLimit = 200;
constexpr qsizetype reportNoteLimit = 500;

QString utf8Lenient(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes); // invalid sequences become replacement characters
}

QString companionPath(const QString& companion, const char* rest)
{
    return QStringLiteral("api/companions/") + companion + QLatin1String(rest);
}

// Building a chat turn's request reads the keychain, which can hang; it runs under this deadline.
constexpr std::chrono::seconds requestBuildDeadline{10};

QCoro::Task<ServiceRequest> buildChatRequest(QPointer<PalvineClient> self, QString petID, QString path, QByteArray body)
{
    PalvineClient::pathSegment(petID);
    ensureAlive(self);
    co_return co_await self->authorizedRequest(path, QStringLiteral("POST"), body, {});
}

QCoro::Task<ServiceRequest> buildChatRequestInTime(QPointer<PalvineClient> self, QString petID, QString path,
                                                   QByteArray body, CancellationToken token)
{
    std::function<QCoro::Task<ServiceRequest>(CancellationToken)> build = [self, petID, path, body](CancellationToken) {
        return buildChatRequest(self, petID, path, body);
    };
    QCoro::Task<ServiceRequest> building = NativeChatDeadline::run<ServiceRequest>(
        QStringLiteral("request_auth"), requestBuildDeadline, std::move(build), token);
    try {
        co_return co_await std::move(building);
    } catch (const NativeChatDeadline::TimeoutError&) {
        throw URLError(URLError::timedOut); // callers see one kind of time-out
    }
}

// An agent turn's single-document answer may wrap the reply.
struct Replay {
    ChatReply reply;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("reply", &Replay::reply));
        return fields;
    }
};

QCoro::Task<void> runChatStream(QPointer<PalvineClient> self, ChatEventStream::Feed feed, QString petID,
                                QByteArray body, bool agentTurn, bool supportsNotes, QString path, double started);

} // namespace

// Streamed chat send.

ChatEventStream ChatEndpoints::stream(QString petID, QString text, bool speak, JSONValue snapshot,
                                      std::optional<NativeChatPhoto> photo, bool spoken,
                                      std::optional<NativeAgentTurnRequest> turn) const
{
    ChatEventStream stream;
    const double started = VoiceWireTrace::systemUptime();
    QByteArray body;
    QString path;
    try {
        if (turn) {
            body = turn->body().data();
            path = turn->path(petID);
        } else {
            JSONValue::Object object{{QStringLiteral("text"), JSONValue(text)},
                                     {QStringLiteral("speak"), JSONValue(speak)},
                                     {QStringLiteral("snapshot"), snapshot}};
            if (spoken && !photo)
                object.insert(QStringLiteral("input_mode"), JSONValue(QStringLiteral("voice")));
            if (photo) {
                object.insert(QStringLiteral("key"), JSONValue(photo->key));
                object.insert(QStringLiteral("client_request_id"), JSONValue(photo->requestID));
            }
            body = JSONValue(object).data();
            path = photo ? QStringLiteral("api/native/v1/companions/") + petID + QStringLiteral("/life/chat")
                         : QStringLiteral("api/companions/") + petID + QStringLiteral("/chat");
        }
    } catch (...) {
        qCWarning(logChatWire) << "wire_failed stage=encode";
        stream.feed().fail(std::current_exception());
        return stream;
    }
    runChatStream(m_client, stream.feed(), std::move(petID), std::move(body), turn.has_value(),
                  turn && turn->supportsNotes(), std::move(path), started);
    return stream;
}

namespace {

QCoro::Task<void> runChatStream(QPointer<PalvineClient> self, ChatEventStream::Feed feed, QString petID,
                                QByteArray body, bool agentTurn, bool supportsNotes, QString path, double started)
{
    const CancellationToken token = feed.token();
    try {
        ensureAlive(self);
        ServiceRequest built = co_await buildChatRequestInTime(self, petID, path, body, token);
        ensureAlive(self);
        if (supportsNotes)
            built.request.setRawHeader("X-Palvine-Agent-Features", "note");
        else
            built.request.setRawHeader("X-Palvine-Agent-Features", QByteArray()); // removes it
        built.request.setRawHeader("Accept", "application/x-ndjson");
        built.request.setTransferTimeout(chatTimeoutMs);
        token.checkCancelled();

        qCInfo(logChatWire) << "stage=http_request";
        NetworkSession::Opened opened = co_await self->session().open(built.request, built.method, body, token);
        qCInfo(logChatWire) << "stage=http_response";
        const HttpReply& head = opened.head;
        QNetworkReply* reply = opened.reply.get();
        if (head.status == 0)
            throw PalvineError::invalidResponse();

        if (head.status != 200) {
            QByteArray received;
            while (received.size() < errorBodyLimit) {
                if (reply->bytesAvailable() > 0) {
                    received += reply->read(errorBodyLimit - received.size());
                    continue;
                }
                if (reply->isFinished())
                    break;
                co_await ReplyChange(reply, token);
                token.checkCancelled();
                if (!opened.reply)
                    throw URLError(URLError::cancelled);
            }
            if (received.size() < errorBodyLimit) {
                if (const auto failure = NetworkSession::transportFailure(reply, false))
                    throw URLError(URLError::Code(*failure));
            }
            throw PalvineError::server(head.status, utf8Lenient(received));
        }

        const std::optional<QByteArray> contentType = head.header("Content-Type");
        const bool progressive = contentType && contentType->contains("ndjson");
        logVoiceWireHeaders(progressive, started);
        if (progressive) {
            NDJSONParser parser;
            VoiceWireTrace trace{started};
            // The parser's own limits bound each line; the stream as a whole has none.
            MediaDownload::Sink parse = [&](const QByteArray& chunk) {
                parser.push(chunk, [&](ChatEvent&& event) {
                    token.checkCancelled();
                    trace.record(event);
                    feed.yield(std::move(event));
                });
            };
            QCoro::Task<bool> reading = MediaDownload::readWithin(std::move(opened), std::numeric_limits<qint64>::max(),
                                                                  std::move(parse), token);
            co_await std::move(reading);
            for (ChatEvent& event : parser.finish()) {
                trace.record(event);
                feed.yield(std::move(event));
            }
            feed.finish();
            co_return;
        }

        QCoro::Task<QByteArray> reading = MediaDownload::readBody(std::move(opened), singleDocumentLimit, token);
        const QByteArray document = co_await std::move(reading);
        std::optional<ChatReply> replayed;
        if (agentTurn) {
            try {
                replayed = coding::decode<Replay>(document, coding::wire).reply;
            } catch (const DecodingError&) {
            }
        }
        const ChatReply chatReply = replayed ? *replayed : coding::decode<ChatReply>(document, coding::wire);
        feed.yield(ChatEvent::opened());
        feed.yield(ChatEvent::reply(chatReply));
        feed.yield(ChatEvent::complete(chatReply));
        feed.finish();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!isCancellation(error))
            qCWarning(logChatWire) << "wire_failed";
        feed.fail(error);
    }
}

} // namespace

QString ChatEndpoints::checkedID(const QString& identifier)
{
    if (!RequestChecks::isIdentifier(identifier, true, identifierLimit))
        throw PalvineError::invalidResponse();
    return identifier;
}

namespace {

// The calls are built outside the coroutines (g++ 12 mishandles braced class values inside them) and
// run as free coroutines over a weak client: the group object may be a temporary. Each checks its
// identifiers inside, so an unusable one fails the awaited call rather than the caller.
ServiceCall postCall(QString path, QByteArray body, const char* method = "POST")
{
    return ServiceCall{std::move(path), QString::fromLatin1(method), std::move(body)};
}

QCoro::Task<ChatRegenerateResponse> runRegenerate(QPointer<PalvineClient> client, QString companionID,
                                                  QString messageID, std::optional<qint64> version,
                                                  CancellationToken token)
{
    ensureAlive(client);
    if (version && (*version < 0 || *version > 2))
        throw PalvineError::invalidResponse();
    const QString message = ChatEndpoints::checkedID(messageID);
    const QString companion = ChatEndpoints::checkedID(companionID);
    ServiceCall call = postCall(companionPath(companion, "/chat/regenerate"),
                                coding::encodeToBytes(ChatRegenerateRequest{message, version}, coding::wire));
    co_return co_await client->send<ChatRegenerateResponse>(std::move(call), std::move(token));
}

QCoro::Task<CompanionMemory> runPin(QPointer<PalvineClient> client, QString companionID, QString messageID,
                                    CancellationToken token)
{
    ensureAlive(client);
    const QString companion = ChatEndpoints::checkedID(companionID);
    const QString message = ChatEndpoints::checkedID(messageID);
    ServiceCall call = postCall(companionPath(companion, "/memories/pin"),
                                coding::encodeToBytes(ChatPinRequest{message}, coding::wire));
    ChatPinResponse response = co_await client->send<ChatPinResponse>(std::move(call), std::move(token));
    co_return std::move(response.memory);
}

QByteArray revisionBody(const CompanionMemory& memory, const QString& content, bool confirm)
{
    if (confirm && memory.pinned.value_or(false))
        return coding::encodeToBytes(ChatMemoryKeepRequest{true}, coding::wire);
    const JSONValue evidence = memory.evidence.value_or(JSONValue());
    ChatMemoryRevisionRequest request;
    request.content = content;
    request.confirm = confirm;

    const JSONValue subject = evidence["subject"];
    if (subject.isNull()) {
        request.subject = ChatMemorySubject::user;
    } else {
        const auto known = subject.kind() == JSONValue::Kind::string
                               ? coding::fromWireString<ChatMemorySubject>(subject.string())
                               : std::nullopt;
        if (!known)
            throw PalvineError::invalidResponse();
        request.subject = *known;
    }

    const JSONValue revision = evidence["revision"];
    if (revision.kind() == JSONValue::Kind::number) {
        // A revision beyond the 64-bit range cannot be the service's own: refuse it rather than send another.
        const auto whole = truncatedInt64(revision.number());
        if (!whole)
            throw PalvineError::invalidResponse();
        request.revision = *whole;
    }
    return coding::encodeToBytes(request, coding::wire);
}

QCoro::Task<CompanionMemory> runRevise(QPointer<PalvineClient> client, QString companionID, CompanionMemory memory,
                                       QString content, bool confirm, CancellationToken token)
{
    ensureAlive(client);
    QByteArray body = revisionBody(memory, content, confirm);
    const QString companion = ChatEndpoints::checkedID(companionID);
    const QString memoryID = ChatEndpoints::checkedID(memory.id);
    ServiceCall call = postCall(QStringLiteral("api/companions/") + companion + QStringLiteral("/memories/") + memoryID,
                                std::move(body), "PATCH");
    ChatPinResponse response = co_await client->send<ChatPinResponse>(std::move(call), std::move(token));
    co_return std::move(response.memory);
}

QCoro::Task<void> runReplyLength(QPointer<PalvineClient> client, QString companionID, ChatReplyLength length,
                                 CancellationToken token)
{
    ensureAlive(client);
    const QString companion = ChatEndpoints::checkedID(companionID);
    ServiceCall call = postCall(companionPath(companion, "/state"),
                                coding::encodeToBytes(ChatReplyLengthRequest::make(length), coding::wire), "PATCH");
    co_await client->send<NoContent>(std::move(call), std::move(token));
}

QCoro::Task<ChatTopicsResponse> runTopics(QPointer<PalvineClient> client, QString companionID, ChatTopicAction action,
                                          std::optional<QString> topicID, CancellationToken token)
{
    ensureAlive(client);
    ChatTopicsRequest request;
    request.action = action;
    if (action == ChatTopicAction::dismiss || action == ChatTopicAction::pick) {
        if (!topicID)
            throw PalvineError::invalidResponse();
        request.topicId = ChatEndpoints::checkedID(*topicID);
    }
    const QString companion = ChatEndpoints::checkedID(companionID);
    ServiceCall call = postCall(companionPath(companion, "/chat/topics"), coding::encodeToBytes(request, coding::wire));
    co_return co_await client->send<ChatTopicsResponse>(std::move(call), std::move(token));
}

ServiceCall openerCall(const QString& companion, const JSONValue& moment)
{
    const JSONValue body(JSONValue::Object{{QStringLiteral("action"), JSONValue(QStringLiteral("open"))},
                                           {QStringLiteral("quote"), moment}});
    ServiceCall call = postCall(companionPath(companion, "/chat/topics"), body.data());
    call.query = {{QStringLiteral("locale"), NativeCopy::locale()}};
    return call;
}

QCoro::Task<QString> runMomentOpener(QPointer<PalvineClient> client, QString companionID, JSONValue moment,
                                     CancellationToken token)
{
    ensureAlive(client);
    const JSONValue kind = moment["kind"];
    if (kind.kind() != JSONValue::Kind::string || kind.string() != QLatin1String("moment"))
        throw PalvineError::invalidResponse();
    const JSONValue id = moment["id"];
    if (id.kind() != JSONValue::Kind::string)
        throw PalvineError::invalidResponse();
    const qsizetype length = RequestChecks::characterCount(id.string());
    if (length < 1 || length > momentIDLimit)
        throw PalvineError::invalidResponse();
    const QString companion = ChatEndpoints::checkedID(companionID);
    ServiceCall call = openerCall(companion, moment);
    const JSONValue reply = co_await client->send<JSONValue>(std::move(call), std::move(token));
    const JSONValue opener = reply["opener"];
    if (opener.kind() != JSONValue::Kind::string || opener.string().trimmed().isEmpty())
        throw PalvineError::invalidResponse();
    co_return opener.string();
}

QCoro::Task<ChatCallStart> runStartCall(QPointer<PalvineClient> client, QString companionID,
                                        std::optional<QString> mode, CancellationToken token)
{
    ensureAlive(client);
    const QString companion = ChatEndpoints::checkedID(companionID);
    ServiceCall call = postCall(companionPath(companion, "/chat/call"),
                                coding::encodeToBytes(ChatCallStartRequest::make(std::move(mode)), coding::wire));
    co_return co_await client->send<ChatCallStart>(std::move(call), std::move(token));
}

QCoro::Task<ChatCallEnd> runEndCall(QPointer<PalvineClient> client, QString companionID, QString callID,
                                    CancellationToken token)
{
    ensureAlive(client);
    const QString companion = ChatEndpoints::checkedID(companionID);
    const QString callIdentifier = ChatEndpoints::checkedID(callID);
    ServiceCall call = postCall(companionPath(companion, "/chat/call"),
                                coding::encodeToBytes(ChatCallEndRequest::make(callIdentifier), coding::wire));
    co_return co_await client->send<ChatCallEnd>(std::move(call), std::move(token));
}

ServiceCall reportCall(const QString& companion, const QString& message, const QString& reason, const QString& note)
{
    JSONValue::Object map{{QStringLiteral("reason"), JSONValue(reason)}};
    if (!note.isEmpty())
        map.insert(QStringLiteral("note"), JSONValue(RequestChecks::prefix(note, reportNoteLimit)));
    return postCall(QStringLiteral("api/native/v1/companions/") + companion + QStringLiteral("/messages/") + message +
                        QStringLiteral("/report"),
                    JSONValue(map).data());
}

QCoro::Task<void> runReport(QPointer<PalvineClient> client, QString companionID, QString messageID, QString reason,
                            QString note, CancellationToken token)
{
    ensureAlive(client);
    const QString companion = ChatEndpoints::checkedID(companionID);
    const QString message = ChatEndpoints::checkedID(messageID);
    ServiceCall call = reportCall(companion, message, reason, note);
    co_await client->send<NoContent>(std::move(call), std::move(token));
}

QCoro::Task<std::optional<ChatFeedbackMark>> runFeedback(QPointer<PalvineClient> client, QString companionID,
                                                         ChatFeedbackRequest request, CancellationToken token)
{
    ensureAlive(client);
    request.messageId = ChatEndpoints::checkedID(request.messageId);
    const QString companion = ChatEndpoints::checkedID(companionID);
    ServiceCall call =
        postCall(companionPath(companion, "/chat/feedback"), coding::encodeToBytes(request, coding::wire), "PUT");
    ChatFeedbackResponse response = co_await client->send<ChatFeedbackResponse>(std::move(call), std::move(token));
    co_return std::move(response.feedback);
}

} // namespace

QCoro::Task<ChatRegenerateResponse> ChatEndpoints::regenerateReply(QString companionID, QString messageID,
                                                                   std::optional<qint64> version,
                                                                   CancellationToken token) const
{
    return runRegenerate(m_client, std::move(companionID), std::move(messageID), version, std::move(token));
}

QCoro::Task<CompanionMemory> ChatEndpoints::pinMemory(QString companionID, QString messageID,
                                                      CancellationToken token) const
{
    return runPin(m_client, std::move(companionID), std::move(messageID), std::move(token));
}

QCoro::Task<CompanionMemory> ChatEndpoints::reviseMemory(QString companionID, CompanionMemory memory, QString content,
                                                         bool confirm, CancellationToken token) const
{
    return runRevise(m_client, std::move(companionID), std::move(memory), std::move(content), confirm,
                     std::move(token));
}

QCoro::Task<void> ChatEndpoints::setReplyLength(QString companionID, ChatReplyLength length,
                                                CancellationToken token) const
{
    return runReplyLength(m_client, std::move(companionID), length, std::move(token));
}

QCoro::Task<ChatTopicsResponse> ChatEndpoints::topics(QString companionID, ChatTopicAction action,
                                                      std::optional<QString> topicID, CancellationToken token) const
{
    return runTopics(m_client, std::move(companionID), action, std::move(topicID), std::move(token));
}

QCoro::Task<QString> ChatEndpoints::momentOpener(QString companionID, JSONValue moment, CancellationToken token) const
{
    return runMomentOpener(m_client, std::move(companionID), std::move(moment), std::move(token));
}

QCoro::Task<ChatCallStart> ChatEndpoints::startCall(QString companionID, std::optional<QString> mode,
                                                    CancellationToken token) const
{
    return runStartCall(m_client, std::move(companionID), std::move(mode), std::move(token));
}

QCoro::Task<ChatCallEnd> ChatEndpoints::endCall(QString companionID, QString callID, CancellationToken token) const
{
    return runEndCall(m_client, std::move(companionID), std::move(callID), std::move(token));
}

QCoro::Task<void> ChatEndpoints::reportMessage(QString companionID, QString messageID, QString reason, QString note,
                                               CancellationToken token) const
{
    return runReport(m_client, std::move(companionID), std::move(messageID), std::move(reason), std::move(note),
                     std::move(token));
}

QCoro::Task<std::optional<ChatFeedbackMark>> ChatEndpoints::sendFeedback(QString companionID, QString messageID,
                                                                         std::optional<ChatFeedbackMark> mark,
                                                                         CancellationToken token) const
{
    ChatFeedbackRequest request = ChatFeedbackRequest::make(std::move(messageID), mark);
    return runFeedback(m_client, std::move(companionID), std::move(request), std::move(token));
}

QCoro::Task<std::optional<ChatFeedbackMark>> ChatEndpoints::sendFeedback(QString companionID, QString messageID,
                                                                         std::optional<QString> value,
                                                                         std::optional<QString> reason,
                                                                         CancellationToken token) const
{
    ChatFeedbackRequest request;
    request.messageId = std::move(messageID);
    request.value = std::move(value);
    request.reason = std::move(reason);
    return runFeedback(m_client, std::move(companionID), std::move(request), std::move(token));
}

} // namespace palvine
