// Chat extras: regenerate, pin and revise memories, reply length, topics, moment openers, calls,
// reports and feedback. Each is one request through the typed send; none keeps state.
#include "PalvineModels/Chat/ChatFeedbackRequest.h"
#include "PalvineModels/Chat/ChatFeedbackResponse.h"
#include "PalvineModels/Chat/ChatPinResponse.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/SafeInteger.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"

namespace palvine {

namespace {

constexpr qsizetype identifierLimit = 128;
constexpr qsizetype momentIDLimit = 200;
constexpr qsizetype reportNoteLimit = 500;

QString companionPath(const QString& companion, const char* rest)
{
    return QStringLiteral("api/companions/") + companion + QLatin1String(rest);
}

} // namespace

QString PalvineClient::checkedID(const QString& identifier)
{
    if (!RequestChecks::isIdentifier(identifier, true, identifierLimit))
        throw PalvineError::invalidResponse();
    return identifier;
}

QCoro::Task<ChatRegenerateResponse> PalvineClient::regenerateReply(QString companionID, QString messageID,
                                                                   std::optional<qint64> version,
                                                                   CancellationToken token)
{
    if (version && (*version < 0 || *version > 2))
        throw PalvineError::invalidResponse();
    const QString message = checkedID(messageID);
    const QString companion = checkedID(companionID);
    const QByteArray body = coding::encodeToBytes(ChatRegenerateRequest{message, version}, coding::wire);
    co_return co_await send<ChatRegenerateResponse>(companionPath(companion, "/chat/regenerate"),
                                                    QStringLiteral("POST"), body, {}, {}, std::move(token));
}

QCoro::Task<CompanionMemory> PalvineClient::pinMemory(QString companionID, QString messageID, CancellationToken token)
{
    const QString companion = checkedID(companionID);
    const QString message = checkedID(messageID);
    const QByteArray body = coding::encodeToBytes(ChatPinRequest{message}, coding::wire);
    ChatPinResponse response = co_await send<ChatPinResponse>(companionPath(companion, "/memories/pin"),
                                                              QStringLiteral("POST"), body, {}, {}, std::move(token));
    co_return std::move(response.memory);
}

QCoro::Task<CompanionMemory> PalvineClient::reviseMemory(QString companionID, CompanionMemory memory, QString content,
                                                         bool confirm, CancellationToken token)
{
    QByteArray body;
    if (confirm && memory.pinned.value_or(false)) {
        body = coding::encodeToBytes(ChatMemoryKeepRequest{true}, coding::wire);
    } else {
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
        body = coding::encodeToBytes(request, coding::wire);
    }
    const QString companion = checkedID(companionID);
    const QString memoryID = checkedID(memory.id);
    ChatPinResponse response = co_await send<ChatPinResponse>(QStringLiteral("api/companions/") + companion +
                                                                  QStringLiteral("/memories/") + memoryID,
                                                              QStringLiteral("PATCH"), body, {}, {}, std::move(token));
    co_return std::move(response.memory);
}

QCoro::Task<void> PalvineClient::setReplyLength(QString companionID, ChatReplyLength length, CancellationToken token)
{
    const QString companion = checkedID(companionID);
    const QByteArray body = coding::encodeToBytes(ChatReplyLengthRequest::make(length), coding::wire);
    co_await send<NoContent>(companionPath(companion, "/state"), QStringLiteral("PATCH"), body, {}, {},
                             std::move(token));
}

QCoro::Task<ChatTopicsResponse> PalvineClient::chatTopics(QString companionID, ChatTopicAction action,
                                                          std::optional<QString> topicID, CancellationToken token)
{
    ChatTopicsRequest request;
    request.action = action;
    if (action == ChatTopicAction::dismiss || action == ChatTopicAction::pick) {
        if (!topicID)
            throw PalvineError::invalidResponse();
        request.topicId = checkedID(*topicID);
    }
    const QString companion = checkedID(companionID);
    const QByteArray body = coding::encodeToBytes(request, coding::wire);
    co_return co_await send<ChatTopicsResponse>(companionPath(companion, "/chat/topics"), QStringLiteral("POST"), body,
                                                {}, {}, std::move(token));
}

QCoro::Task<QString> PalvineClient::momentOpener(QString companionID, JSONValue moment, CancellationToken token)
{
    const JSONValue kind = moment["kind"];
    if (kind.kind() != JSONValue::Kind::string || kind.string() != QLatin1String("moment"))
        throw PalvineError::invalidResponse();
    const JSONValue id = moment["id"];
    if (id.kind() != JSONValue::Kind::string)
        throw PalvineError::invalidResponse();
    const qsizetype length = RequestChecks::characterCount(id.string());
    if (length < 1 || length > momentIDLimit)
        throw PalvineError::invalidResponse();
    const QString companion = checkedID(companionID);

    const JSONValue body(JSONValue::Object{{QStringLiteral("action"), JSONValue(QStringLiteral("open"))},
                                           {QStringLiteral("quote"), moment}});
    const QMap<QString, QString> query{{QStringLiteral("locale"), NativeCopy::locale()}};
    const JSONValue reply = co_await send<JSONValue>(companionPath(companion, "/chat/topics"), QStringLiteral("POST"),
                                                     body.data(), query, {}, std::move(token));
    const JSONValue opener = reply["opener"];
    if (opener.kind() != JSONValue::Kind::string || opener.string().trimmed().isEmpty())
        throw PalvineError::invalidResponse();
    co_return opener.string();
}

QCoro::Task<ChatCallStart> PalvineClient::startCall(QString companionID, std::optional<QString> mode,
                                                    CancellationToken token)
{
    const QString companion = checkedID(companionID);
    const QByteArray body = coding::encodeToBytes(ChatCallStartRequest::make(std::move(mode)), coding::wire);
    co_return co_await send<ChatCallStart>(companionPath(companion, "/chat/call"), QStringLiteral("POST"), body, {}, {},
                                           std::move(token));
}

QCoro::Task<ChatCallEnd> PalvineClient::endCall(QString companionID, QString callID, CancellationToken token)
{
    const QString companion = checkedID(companionID);
    const QString call = checkedID(callID);
    const QByteArray body = coding::encodeToBytes(ChatCallEndRequest::make(call), coding::wire);
    co_return co_await send<ChatCallEnd>(companionPath(companion, "/chat/call"), QStringLiteral("POST"), body, {}, {},
                                         std::move(token));
}

QCoro::Task<void> PalvineClient::reportMessage(QString companionID, QString messageID, QString reason, QString note,
                                               CancellationToken token)
{
    JSONValue::Object map{{QStringLiteral("reason"), JSONValue(reason)}};
    if (!note.isEmpty())
        map.insert(QStringLiteral("note"), JSONValue(RequestChecks::prefix(note, reportNoteLimit)));
    const QString companion = checkedID(companionID);
    const QString message = checkedID(messageID);
    const QByteArray body = JSONValue(map).data();
    co_await send<NoContent>(QStringLiteral("api/native/v1/companions/") + companion + QStringLiteral("/messages/") +
                                 message + QStringLiteral("/report"),
                             QStringLiteral("POST"), body, {}, {}, std::move(token));
}

QCoro::Task<std::optional<ChatFeedbackMark>> PalvineClient::sendFeedback(QString companionID, QString messageID,
                                                                         std::optional<ChatFeedbackMark> mark,
                                                                         CancellationToken token)
{
    const QString message = checkedID(messageID);
    const ChatFeedbackRequest request = ChatFeedbackRequest::make(message, mark);
    const QString companion = checkedID(companionID);
    const QByteArray body = coding::encodeToBytes(request, coding::wire);
    ChatFeedbackResponse response = co_await send<ChatFeedbackResponse>(
        companionPath(companion, "/chat/feedback"), QStringLiteral("PUT"), body, {}, {}, std::move(token));
    co_return std::move(response.feedback);
}

} // namespace palvine
