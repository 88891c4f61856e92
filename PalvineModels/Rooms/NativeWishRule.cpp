#include "PalvineModels/Rooms/NativeWishRule.h"

#include <array>
#include <utility>

namespace palvine {

QString NativeWishRule::completingSignal(const QString& type)
{
    static constexpr std::array table{
        std::pair{u"change_room", u"scene_changed"},
        std::pair{u"play_game", u"game_result"},
        std::pair{u"pick_outfit", u"look_changed"},
        std::pair{u"focus", u"focus_done"},
        std::pair{u"touch", u"touch"},
        std::pair{u"listen_song", u"song_started"},
        std::pair{u"chat", u"chat_sent"},
        std::pair{u"gift", u"gift_given"},
        std::pair{u"want_place", u"place_tried"},
    };
    for (const auto& [wishType, signal] : table) {
        if (type == QStringView(wishType))
            return QString::fromUtf16(signal);
    }
    return {};
}

std::optional<JSONValue> NativeWishRule::completion(const JSONValue& wish, const QString& signal,
                                                    const std::optional<QString>& game,
                                                    const std::optional<QString>& scene)
{
    if (wish.kind() != JSONValue::Kind::object || wish["state"].string() != QLatin1String("open"))
        return std::nullopt;
    const QString id = wish["id"].string();
    if (id.isEmpty())
        return std::nullopt;
    const QString expected = completingSignal(wish["type"].string());
    if (expected.isEmpty() || expected != signal)
        return std::nullopt;
    if (signal == QLatin1String("place_tried") && (!scene || *scene != wish["place"].string()))
        return std::nullopt;
    JSONValue::Object event{{QStringLiteral("kind"), JSONValue(QStringLiteral("wish_done"))},
                            {QStringLiteral("wishId"), JSONValue(id)}};
    if (signal == QLatin1String("game_result") && game)
        event.insert(QStringLiteral("game"), JSONValue(*game));
    return JSONValue(event);
}

} // namespace palvine
