#include "PalvineKit/RoomScreen/NativeRoomGames.h"

namespace palvine {

const QSet<QString>& NativeRoomGames::boardGames()
{
    static const QSet<QString> games{QStringLiteral("four_row"), QStringLiteral("memory_match"), QStringLiteral("rps")};
    return games;
}

const QStringList& NativeRoomGames::pixelGames()
{
    static const QStringList games{QStringLiteral("balloon"), QStringLiteral("ducklings"), QStringLiteral("pillows")};
    return games;
}

std::optional<QString> NativeRoomGames::game(const QString& tool)
{
    const QString prefix = QStringLiteral("game:");
    if (!tool.startsWith(prefix))
        return std::nullopt;
    const QString candidate = tool.mid(prefix.size());
    if (boardGames().contains(candidate) || pixelGames().contains(candidate))
        return candidate;
    return std::nullopt;
}

QStringList NativeRoomGames::offered(const QStringList& registry, const QString& kit)
{
    const QString rps = QStringLiteral("rps");
    QStringList games;
    for (const QString& entry : registry)
        if (entry != rps && boardGames().contains(entry))
            games << entry;
    const QStringList pieces = kit.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && pieces.first() == QLatin1String("human"))
        games << rps;
    return games;
}

QStringList NativeRoomGames::available(const QStringList& registry, const QString& kit)
{
    return offered(registry, kit) + pixelGames();
}

} // namespace palvine
