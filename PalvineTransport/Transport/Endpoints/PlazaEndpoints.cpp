#include "PalvineTransport/Transport/Endpoints/PlazaEndpoints.h"

#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

PlazaEndpoints PalvineClient::plaza()
{
    return PlazaEndpoints(*this);
}

namespace {

constexpr qsizetype workIDLimit = 64;
constexpr qsizetype reportNoteLimit = 500;

QString checkedWorkID(const QString& id)
{
    if (!RequestChecks::isIdentifier(id, false, workIDLimit))
        throw PalvineError::invalidResponse();
    return id;
}

// Every answer about a companion's share carries it under "share".
struct ShareReply {
    PlazaShare share;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("share", &ShareReply::share));
        return fields;
    }
};

// Hexadecimal digits grouped 8-4-4-4-12, in either case; no braces, no other forms.
bool isTextualUUID(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (u != u'-')
                return false;
        } else if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))) {
            return false;
        }
    }
    return true;
}

// The service's way of saying that the plaza is closed for now: not an error to the caller.
bool isPlazaClosed(const QString& body)
{
    try {
        const JSONValue value = JSONValue::decode(body.toUtf8());
        const JSONValue error = value["error"];
        return value.kind() == JSONValue::Kind::object && error.kind() == JSONValue::Kind::string &&
               error.string() == QLatin1String("plaza_closed");
    } catch (const DecodingError&) {
        return false;
    }
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them. Each
// check runs inside the awaited call, so an unusable identifier fails the call rather than the caller.
ServiceCall shelfCall(const QString& category, const QString& sort, qint64 page)
{
    const QMap<QString, QString> query{{QStringLiteral("category"), category},
                                       {QStringLiteral("sort"), sort},
                                       {QStringLiteral("page"), QString::number(page)}};
    return ServiceCall{QStringLiteral("api/explore"), QStringLiteral("GET"), std::nullopt, query};
}

QString workPath(const QString& id)
{
    return QStringLiteral("api/explore/") + checkedWorkID(id);
}

ServiceCall workCall(const QString& id)
{
    return ServiceCall{workPath(id), QStringLiteral("GET")};
}

ServiceCall likeCall(const QString& workID, bool liked)
{
    return ServiceCall{workPath(workID) + QStringLiteral("/like"),
                       liked ? QStringLiteral("PUT") : QStringLiteral("DELETE")};
}

ServiceCall blocksCall()
{
    return ServiceCall{QStringLiteral("api/plaza/blocks"), QStringLiteral("GET")};
}

ServiceCall reportCall(const QString& id, const QString& reason, const QString& note)
{
    JSONValue::Object body{{QStringLiteral("reason"), JSONValue(reason)}};
    if (!note.isEmpty())
        body.insert(QStringLiteral("note"), JSONValue(RequestChecks::prefix(note, reportNoteLimit)));
    return ServiceCall{workPath(id) + QStringLiteral("/report"), QStringLiteral("POST"), JSONValue(body).data()};
}

ServiceCall blockCall(const QString& authorHandle, bool blocked)
{
    if (!isTextualUUID(authorHandle))
        throw PalvineError::invalidResponse();
    const JSONValue body(JSONValue::Object{{QStringLiteral("author_handle"), JSONValue(authorHandle)}});
    return ServiceCall{QStringLiteral("api/plaza/blocks"), blocked ? QStringLiteral("POST") : QStringLiteral("DELETE"),
                       body.data()};
}

ServiceCall shareCall(const QString& petID, const QString& method)
{
    const QMap<QString, QString> query{{QStringLiteral("pet_id"), petID}};
    return ServiceCall{QStringLiteral("api/explore/share"), method, std::nullopt, query};
}

ServiceCall publishCall(const QString& petID, bool likenessConsent)
{
    JSONValue::Object body{{QStringLiteral("pet_id"), JSONValue(petID)}};
    if (likenessConsent)
        body.insert(QStringLiteral("likeness_consent"), JSONValue(true));
    return ServiceCall{QStringLiteral("api/explore/share"), QStringLiteral("POST"), JSONValue(body).data()};
}

struct WorkReply {
    PlazaWork item;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("item", &WorkReply::item));
        return fields;
    }
};

struct BlocksReply {
    QList<PlazaBlockedAuthor> items;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("items", &BlocksReply::items));
        return fields;
    }
};

struct BlockAnswer {
    bool ok = false;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("ok", &BlockAnswer::ok));
        return fields;
    }
};

QCoro::Task<std::optional<PlazaShelf>> fetchShelf(QPointer<PalvineClient> client, QString category, QString sort,
                                                  qint64 page, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = shelfCall(category, sort, page);
    try {
        co_return co_await client->send<PlazaShelf>(std::move(call), std::move(token));
    } catch (const PalvineError& error) {
        if (error.kind() != PalvineError::Kind::server || error.status() != 404 || !isPlazaClosed(error.body()))
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<PlazaWork> fetchWork(QPointer<PalvineClient> client, QString id, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = workCall(id);
    WorkReply reply = co_await client->send<WorkReply>(std::move(call), std::move(token));
    co_return std::move(reply.item);
}

QCoro::Task<PlazaLike> sendLike(QPointer<PalvineClient> client, QString workID, bool liked, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = likeCall(workID, liked);
    co_return co_await client->send<PlazaLike>(std::move(call), std::move(token));
}

QCoro::Task<void> sendReport(QPointer<PalvineClient> client, QString id, QString reason, QString note,
                             CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = reportCall(id, reason, note);
    co_await client->send<NoContent>(std::move(call), std::move(token));
}

QCoro::Task<QList<PlazaBlockedAuthor>> fetchBlocks(QPointer<PalvineClient> client, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = blocksCall();
    BlocksReply reply = co_await client->send<BlocksReply>(std::move(call), std::move(token));
    co_return std::move(reply.items);
}

QCoro::Task<void> sendBlock(QPointer<PalvineClient> client, QString authorHandle, bool blocked, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = blockCall(authorHandle, blocked);
    const BlockAnswer answer = co_await client->send<BlockAnswer>(std::move(call), std::move(token));
    if (!answer.ok)
        throw PalvineError::invalidResponse();
}

QCoro::Task<PlazaShare> sendShare(QPointer<PalvineClient> client, ServiceCall call, CancellationToken token)
{
    ensureAlive(client);
    ShareReply reply = co_await client->send<ShareReply>(std::move(call), std::move(token));
    co_return std::move(reply.share);
}

} // namespace

QCoro::Task<std::optional<PlazaShelf>> PlazaEndpoints::shelf(QString category, QString sort, qint64 page,
                                                             CancellationToken token) const
{
    return fetchShelf(m_client, std::move(category), std::move(sort), page, std::move(token));
}

QCoro::Task<PlazaWork> PlazaEndpoints::work(QString id, CancellationToken token) const
{
    return fetchWork(m_client, std::move(id), std::move(token));
}

QCoro::Task<PlazaLike> PlazaEndpoints::setLike(QString workID, bool liked, CancellationToken token) const
{
    return sendLike(m_client, std::move(workID), liked, std::move(token));
}

QCoro::Task<void> PlazaEndpoints::report(QString id, QString reason, QString note, CancellationToken token) const
{
    return sendReport(m_client, std::move(id), std::move(reason), std::move(note), std::move(token));
}

QCoro::Task<QList<PlazaBlockedAuthor>> PlazaEndpoints::blockedAuthors(CancellationToken token) const
{
    return fetchBlocks(m_client, std::move(token));
}

QCoro::Task<void> PlazaEndpoints::setBlock(QString authorHandle, bool blocked, CancellationToken token) const
{
    return sendBlock(m_client, std::move(authorHandle), blocked, std::move(token));
}

QCoro::Task<PlazaShare> PlazaEndpoints::share(QString petID, CancellationToken token) const
{
    return sendShare(m_client, shareCall(petID, QStringLiteral("GET")), std::move(token));
}

QCoro::Task<PlazaShare> PlazaEndpoints::publishShare(QString petID, bool likenessConsent, CancellationToken token) const
{
    return sendShare(m_client, publishCall(petID, likenessConsent), std::move(token));
}

QCoro::Task<PlazaShare> PlazaEndpoints::withdrawShare(QString petID, CancellationToken token) const
{
    return sendShare(m_client, shareCall(petID, QStringLiteral("DELETE")), std::move(token));
}

} // namespace palvine
