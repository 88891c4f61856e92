#include "PalvineKit/Places/NativePlaceBadgeKind.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

namespace {

const char* textKey(NativePlaceBadgeKind::Case kind)
{
    using Case = NativePlaceBadgeKind::Case;
    switch (kind) {
    case Case::coming:
        return "scene.place_coming";
    case Case::here:
        return "shell.play_room_here";
    case Case::movedIn:
        return "places.moved_in";
    case Case::lived:
        return "places.lived";
    case Case::resting:
        return "scene.place_resting";
    case Case::recommended:
        return "places.picked";
    case Case::walkFilming:
        return "places.walk_filming";
    case Case::walkFailed:
        return "places.walk_failed";
    case Case::failed:
        return "places.failed";
    }
    return "";
}

} // namespace

QString NativePlaceBadgeKind::label() const
{
    const QString text = NativeCopy::text(QString::fromLatin1(textKey(kind)), NativeCopy::locale());
    if (kind == Case::coming && detail)
        return text + u' ' + *detail;
    return text;
}

} // namespace palvine
