#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace palvine {

// The rules every game list shares: which board games exist, which games a companion's kit is
// offered from the life script's registry list, and which game a "game:" tool identifier names.
// Identifiers compare exactly.
class NativeRoomGames {
public:
    NativeRoomGames() = delete;

    // {"four_row", "memory_match", "rps"}.
    static const QSet<QString>& boardGames();
    // "balloon", "ducklings", "pillows", always offered, in this order.
    static const QStringList& pixelGames();

    static std::optional<QString> game(const QString& tool);
    // The board games offered: the registry's four-in-a-row and memory-match entries in its order,
    // then "rps" for person companions (kit base "human").
    static QStringList offered(const QStringList& registry, const QString& kit);
    // offered(), then the pixel games.
    static QStringList available(const QStringList& registry, const QString& kit);
};

} // namespace palvine
