#include "PalvineModels/PixelGames/PixelGame.h"

#include "Platform/PlatformError.h"
#include "Platform/UserDefaults.h"

namespace palvine {

std::optional<PixelGame> PixelGame::fromRawValue(const QString& rawValue)
{
    for (const PixelGame game : allCases()) {
        if (game.rawValue() == rawValue)
            return game;
    }
    return std::nullopt;
}

QString PixelGame::rawValue() const
{
    switch (m_value) {
    case balloon:
        return QStringLiteral("balloon");
    case ducklings:
        return QStringLiteral("ducklings");
    case pillows:
        return QStringLiteral("pillows");
    }
    return {};
}

namespace {

// The named suite when it opens, else the standard store.
UserDefaults& store(const std::optional<QString>& suite)
{
    if (suite) {
        try {
            return UserDefaults::suite(*suite);
        } catch (const PlatformError&) {
        }
    }
    return UserDefaults::standard();
}

} // namespace

QString PixelGameRecords::bestKey(PixelGame game) const
{
    return QStringLiteral("palvine.pixel.") + scope + u'.' + game.rawValue() + QStringLiteral(".best");
}

QString PixelGameRecords::lastKey() const
{
    return QStringLiteral("palvine.pixel.") + scope + QStringLiteral(".last");
}

qint64 PixelGameRecords::best(PixelGame game) const
{
    return store(suite).integerValue(bestKey(game)).value_or(0);
}

std::optional<PixelGame> PixelGameRecords::last() const
{
    const auto text = store(suite).stringValue(lastKey());
    return text ? PixelGame::fromRawValue(*text) : std::nullopt;
}

bool PixelGameRecords::finish(PixelGame game, qint64 score) const
{
    UserDefaults& defaults = store(suite);
    defaults.setString(lastKey(), game.rawValue());
    if (score <= defaults.integerValue(bestKey(game)).value_or(0))
        return false;
    defaults.setInteger(bestKey(game), score);
    return true;
}

} // namespace palvine
