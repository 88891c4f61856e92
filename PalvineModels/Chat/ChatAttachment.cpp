#include "PalvineModels/Chat/ChatAttachment.h"

#include <QStringList>

namespace palvine {

namespace {

// The non-empty text under `key`; anything else counts as missing.
std::optional<QString> textUnder(const JSONValue::Object& object, const char* key)
{
    const auto it = object.constFind(QString::fromLatin1(key));
    if (it == object.constEnd() || it->kind() != JSONValue::Kind::string || it->string().isEmpty())
        return std::nullopt;
    return it->string();
}

} // namespace

QString ChatAttachment::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::memory:
        return QStringLiteral("memory");
    case Kind::photo:
        return QStringLiteral("photo");
    case Kind::tool:
        return QStringLiteral("tool");
    case Kind::song:
        return QStringLiteral("song");
    }
    return {};
}

std::optional<ChatAttachment::Kind> ChatAttachment::kindFromRawValue(const QString& text)
{
    for (const Kind kind : {Kind::memory, Kind::photo, Kind::tool, Kind::song}) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

std::optional<ChatAttachment> ChatAttachment::from(const std::optional<JSONValue>& attachment)
{
    static const QStringList tools{QStringLiteral("play"),    QStringLiteral("remember"), QStringLiteral("focus"),
                                   QStringLiteral("workout"), QStringLiteral("breathe"),  QStringLiteral("photo")};

    if (!attachment || attachment->kind() != JSONValue::Kind::object)
        return std::nullopt;
    const JSONValue::Object object = attachment->object();
    const auto id = textUnder(object, "id");
    const auto type = textUnder(object, "type");
    if (!type)
        return std::nullopt;

    ChatAttachment result;
    if (*type == QLatin1String("memory_card")) {
        const auto text = textUnder(object, "text");
        const auto date = textUnder(object, "date");
        if (!id || !text || !date)
            return std::nullopt;
        result.kind = Kind::memory;
        result.sourceID = id;
        result.text = text;
        result.date = date;
    } else if (*type == QLatin1String("life_photo")) {
        const auto takenAt = textUnder(object, "taken_at");
        if (!id || !textUnder(object, "url") || !takenAt)
            return std::nullopt;
        result.kind = Kind::photo;
        result.sourceID = id;
        result.date = takenAt;
        result.text = textUnder(object, "caption");
    } else if (*type == QLatin1String("song")) {
        const auto title = textUnder(object, "title");
        if (!id || !title)
            return std::nullopt;
        result.kind = Kind::song;
        result.sourceID = id;
        result.text = title;
    } else if (*type == QLatin1String("game_invite")) {
        const auto tool = textUnder(object, "tool");
        if (!tool || !tools.contains(*tool))
            return std::nullopt;
        result.kind = Kind::tool;
        result.tool = tool;
        result.sourceID = id;
    } else {
        return std::nullopt;
    }
    result.shareID = textUnder(object, "share_id");
    return result;
}

} // namespace palvine
