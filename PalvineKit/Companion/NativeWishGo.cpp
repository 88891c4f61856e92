#include "PalvineKit/Companion/NativeWishGo.h"

#include <QHash>

namespace palvine::NativeWishGo {

std::optional<Route> route(const QString& kind, const std::optional<QString>& place)
{
    static const QHash<QString, Route> routes{
        {QStringLiteral("touch"), {Route::Case::hint, QStringLiteral("space.today.wish_ui.hint_touch")}},
        {QStringLiteral("listen_song"), {Route::Case::hint, QStringLiteral("space.today.wish_ui.hint_listen_song")}},
        {QStringLiteral("chat"), {Route::Case::hint, QStringLiteral("space.today.wish_ui.hint_chat")}},
        {QStringLiteral("change_room"), {Route::Case::page, QStringLiteral("rooms")}},
        {QStringLiteral("play_game"), {Route::Case::page, QStringLiteral("games")}},
        {QStringLiteral("focus"), {Route::Case::page, QStringLiteral("focus")}},
        {QStringLiteral("pick_outfit"), {Route::Case::page, QStringLiteral("wardrobe")}},
        {QStringLiteral("gift"), {Route::Case::page, QStringLiteral("props")}},
    };
    if (kind == QLatin1String("want_place")) {
        if (!place || place->isEmpty())
            return std::nullopt;
        return Route{Route::Case::page, QStringLiteral("place:") + *place};
    }
    const auto found = routes.constFind(kind);
    if (found == routes.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace palvine::NativeWishGo
