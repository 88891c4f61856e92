// The plaza: browse, read, like and report published companions, block authors, share a companion.
#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"

namespace palvine {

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

} // namespace

QCoro::Task<std::optional<PlazaShelf>> PalvineClient::plazaShelf(QString category, QString sort, qint64 page,
                                                                 CancellationToken token)
{
    const QMap<QString, QString> query{{QStringLiteral("category"), category},
                                       {QStringLiteral("sort"), sort},
                                       {QStringLiteral("page"), QString::number(page)}};
    try {
        co_return co_await send<PlazaShelf>(QStringLiteral("api/explore"), QStringLiteral("GET"), {}, query, {},
                                            std::move(token));
    } catch (const PalvineError& error) {
        if (error.kind() != PalvineError::Kind::server || error.status() != 404 || !isPlazaClosed(error.body()))
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<PlazaWork> PalvineClient::plazaWork(QString id, CancellationToken token)
{
    struct E {
        PlazaWork item;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("item", &E::item));
            return fields;
        }
    };
    const QString path = QStringLiteral("api/explore/") + checkedWorkID(id);
    E reply = co_await send<E>(path, QStringLiteral("GET"), {}, {}, {}, std::move(token));
    co_return std::move(reply.item);
}

QCoro::Task<PlazaLike> PalvineClient::setPlazaLike(QString workID, bool liked, CancellationToken token)
{
    const QString path = QStringLiteral("api/explore/") + checkedWorkID(workID) + QStringLiteral("/like");
    co_return co_await send<PlazaLike>(path, liked ? QStringLiteral("PUT") : QStringLiteral("DELETE"), {}, {}, {},
                                       std::move(token));
}

QCoro::Task<void> PalvineClient::reportPlazaWork(QString id, QString reason, QString note, CancellationToken token)
{
    const QString path = QStringLiteral("api/explore/") + checkedWorkID(id) + QStringLiteral("/report");
    JSONValue::Object body{{QStringLiteral("reason"), JSONValue(reason)}};
    if (!note.isEmpty())
        body.insert(QStringLiteral("note"), JSONValue(RequestChecks::prefix(note, reportNoteLimit)));
    co_await send<NoContent>(path, QStringLiteral("POST"), JSONValue(body).data(), {}, {}, std::move(token));
}

QCoro::Task<QList<PlazaBlockedAuthor>> PalvineClient::plazaBlockedAuthors(CancellationToken token)
{
    struct Envelope {
        QList<PlazaBlockedAuthor> items;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("items", &Envelope::items));
            return fields;
        }
    };
    Envelope reply = co_await send<Envelope>(QStringLiteral("api/plaza/blocks"), QStringLiteral("GET"), {}, {}, {},
                                             std::move(token));
    co_return std::move(reply.items);
}

QCoro::Task<void> PalvineClient::setPlazaBlock(QString authorHandle, bool blocked, CancellationToken token)
{
    struct Answer {
        bool ok = false;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("ok", &Answer::ok));
            return fields;
        }
    };
    if (!isTextualUUID(authorHandle))
        throw PalvineError::invalidResponse();
    const JSONValue body(JSONValue::Object{{QStringLiteral("author_handle"), JSONValue(authorHandle)}});
    const Answer answer = co_await send<Answer>(QStringLiteral("api/plaza/blocks"),
                                                blocked ? QStringLiteral("POST") : QStringLiteral("DELETE"),
                                                body.data(), {}, {}, std::move(token));
    if (!answer.ok)
        throw PalvineError::invalidResponse();
}

QCoro::Task<PlazaShare> PalvineClient::plazaShare(QString petID, CancellationToken token)
{
    const QMap<QString, QString> query{{QStringLiteral("pet_id"), petID}};
    ShareReply reply = co_await send<ShareReply>(QStringLiteral("api/explore/share"), QStringLiteral("GET"), {}, query,
                                                 {}, std::move(token));
    co_return std::move(reply.share);
}

QCoro::Task<PlazaShare> PalvineClient::publishPlazaShare(QString petID, bool likenessConsent, CancellationToken token)
{
    JSONValue::Object body{{QStringLiteral("pet_id"), JSONValue(petID)}};
    if (likenessConsent)
        body.insert(QStringLiteral("likeness_consent"), JSONValue(true));
    ShareReply reply = co_await send<ShareReply>(QStringLiteral("api/explore/share"), QStringLiteral("POST"),
                                                 JSONValue(body).data(), {}, {}, std::move(token));
    co_return std::move(reply.share);
}

QCoro::Task<PlazaShare> PalvineClient::withdrawPlazaShare(QString petID, CancellationToken token)
{
    const QMap<QString, QString> query{{QStringLiteral("pet_id"), petID}};
    ShareReply reply = co_await send<ShareReply>(QStringLiteral("api/explore/share"), QStringLiteral("DELETE"), {},
                                                 query, {}, std::move(token));
    co_return std::move(reply.share);
}

} // namespace palvine
