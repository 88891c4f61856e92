#include "PalvineMac/RoomView/RoomPageNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace palvine::RoomPageNames {

namespace {

const QLatin1String placePrefix("place:");
const QLatin1String gamePrefix("game:");

// Identifiers of rooms and games as the service writes them.
bool isIdentifier(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_.\\-]{1,64}\\z"));
    return pattern.match(text).hasMatch();
}

// Page names of the life workspace are short lower-camel or dotted words.
bool isPageWord(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z][A-Za-z0-9_.\\-]{0,39}\\z"));
    return pattern.match(text).hasMatch();
}

} // namespace

bool isStageKind(const QString& name)
{
    return name == QLatin1String("together") || name == QLatin1String("stage") || name == QLatin1String("guide");
}

bool isFeature(const QString& name)
{
    static const QStringList features{
        QStringLiteral("skills.learnable"), QStringLiteral("rps"),       QStringLiteral("games"),
        QStringLiteral("chatPhoto"),        QStringLiteral("voiceCall"), QStringLiteral("focus"),
        QStringLiteral("goodnight")};
    if (name.startsWith(gamePrefix))
        return isIdentifier(name.mid(gamePrefix.size()));
    return features.contains(name);
}

std::optional<QString> placeRoom(const QString& name)
{
    if (!name.startsWith(placePrefix))
        return std::nullopt;
    const QString room = name.mid(placePrefix.size());
    return isIdentifier(room) ? std::optional(room) : std::nullopt;
}

bool isKnown(const QString& name)
{
    if (name.startsWith(placePrefix))
        return placeRoom(name).has_value();
    if (name.startsWith(gamePrefix))
        return isFeature(name);
    return isStageKind(name) || isFeature(name) || isPageWord(name);
}

} // namespace palvine::RoomPageNames
