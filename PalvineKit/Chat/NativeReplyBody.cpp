#include "PalvineKit/Chat/NativeReplyBody.h"

#include "PalvineModels/Text/NativeCompanionLabels.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "Platform/Async/CancellationError.h"

#include <QSet>

namespace palvine::NativeReplyBody {

namespace {

// A member that is missing or not text reads as the empty text.
QString textMember(const JSONValue& object, const char* name)
{
    const JSONValue value = object[name];
    return value.kind() == JSONValue::Kind::string ? value.string() : QString();
}

JSONValue::Array actionsOf(const JSONValue& catalog)
{
    const JSONValue actions = catalog["actions"];
    return actions.kind() == JSONValue::Kind::array ? actions.array() : JSONValue::Array();
}

JSONValue stationBackQuestion(const QString& kind)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("op"), JSONValue(QStringLiteral("stationBack"))},
                                       {QStringLiteral("kind"), JSONValue(kind)}});
}

} // namespace

QString Elsewhere::id() const
{
    return QStringLiteral("walk.") + walk.room + u'.' + walk.kind;
}

std::optional<After> after(const ChatReply& reply, bool stationBack, const std::optional<Walk>& walk)
{
    if (walk)
        return After(*walk);
    if (std::optional<JSONValue> song = reply.songAfter())
        return After(Sing{std::move(*song)});
    if (std::optional<QString> clip = reply.followUp(stationBack))
        return After(Play{std::move(*clip)});
    if (stationBack && reply.action)
        return After(StationBack{*reply.action});
    return std::nullopt;
}

QCoro::Task<bool> stationBack(QString kind, LifeRuntime* runtime)
{
    if (kind.isEmpty() || !runtime)
        co_return false;
    JSONValue answer;
    try {
        JSONValue question = stationBackQuestion(kind);
        answer = co_await runtime->call(QString::fromLatin1("c2"), std::move(question));
    } catch (...) {
        if (isCancellation(std::current_exception()))
            throw;
        co_return false;
    }
    const JSONValue back = answer["back"];
    co_return back.kind() == JSONValue::Kind::boolean&& back.boolean();
}

std::optional<Walk> walk(const QString& kind, const JSONValue& catalog)
{
    if (kind.isEmpty())
        return std::nullopt;
    for (const JSONValue& entry : actionsOf(catalog)) {
        if (textMember(entry, "kind") != kind || textMember(entry, "availability") != QLatin1String("missing"))
            continue;
        const QString room = textMember(entry, "elsewhere");
        if (room.isEmpty())
            return std::nullopt;
        return Walk{kind, room};
    }
    return std::nullopt;
}

QList<Elsewhere> elsewhere(const JSONValue& catalog, const QStringList& rooms)
{
    QList<Elsewhere> found;
    QSet<QString> seen;
    const QString locale = NativeCopy::locale();
    for (const JSONValue& entry : actionsOf(catalog)) {
        if (textMember(entry, "availability") != QLatin1String("missing"))
            continue;
        const QString room = textMember(entry, "elsewhere");
        if (room.isEmpty() || !rooms.contains(room))
            continue;
        const QString kind = textMember(entry, "kind");
        if (seen.contains(kind))
            continue;
        seen.insert(kind);
        found.append(Elsewhere{Walk{kind, room}, NativeCompanionLabels::action(entry, locale)});
    }
    return found;
}

} // namespace palvine::NativeReplyBody
