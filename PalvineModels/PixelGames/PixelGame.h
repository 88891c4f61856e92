#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <array>
#include <optional>

namespace palvine {

// One of the three arcade games, with the tick length and play field they share. In JSON a game is
// its raw value.
class PixelGame {
public:
    enum Value { balloon, ducklings, pillows };

    constexpr PixelGame(Value value) : m_value(value) {}

    // The game whose raw value is exactly `rawValue`.
    static std::optional<PixelGame> fromRawValue(const QString& rawValue);
    QString rawValue() const;

    static constexpr std::array<PixelGame, 3> allCases() { return {balloon, ducklings, pillows}; }

    static constexpr double step = 1.0 / 60.0; // seconds per tick
    static constexpr double width = 400;
    static constexpr double height = 520;

    constexpr Value value() const { return m_value; }
    constexpr operator Value() const { return m_value; }
    friend constexpr bool operator==(PixelGame a, PixelGame b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

enum class PixelPhase { ready, playing, over };

// SplitMix64: the rules draw every random value from it, so a seed replays a game exactly.
struct PixelRandom {
    quint64 state = 0;

    static constexpr quint64 increment = 0x9E3779B97F4A7C15ULL;

    quint64 next()
    {
        state += increment;
        quint64 z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // [0, 1), one draw.
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + unit() * (hi - lo); }
    // [0, n); no draw when n <= 0.
    qint64 int_(qint64 n)
    {
        if (n <= 0)
            return 0;
        return qint64(next() % quint64(n));
    }
};

// Best and last scores of the games in user defaults, one set per scope.
struct PixelGameRecords {
    QString scope;
    std::optional<QString> suite;

    qint64 best(PixelGame game) const;
    std::optional<PixelGame> last() const;
    // Records the game as the last one played; true when `score` beats the best.
    bool finish(PixelGame game, qint64 score) const;

private:
    QString bestKey(PixelGame game) const;
    QString lastKey() const;
};

namespace coding {
template <> struct Coder<PixelGame> {
    static PixelGame decode(const JSONNode& json, const Options&)
    {
        if (json.kind != JSONNode::Kind::string)
            throw DecodingError(QStringLiteral("expected a string"));
        const auto game = PixelGame::fromRawValue(json.toQString());
        if (!game)
            throw DecodingError(QStringLiteral("unknown game \"") + json.toQString() + u'"');
        return *game;
    }
    static QJsonValue encode(PixelGame game, const Options&) { return game.rawValue(); }
};
} // namespace coding

} // namespace palvine
