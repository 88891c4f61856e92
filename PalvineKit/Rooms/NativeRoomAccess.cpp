#include "PalvineKit/Rooms/NativeRoomAccess.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

NativeRoomAccess NativeRoomAccess::evaluate(bool away, bool heldHere, bool changingRoom, bool sending,
                                            bool heldOnDesktop)
{
    const auto blocked = [](const char* key) {
        return NativeRoomAccess{NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale())};
    };
    if (away)
        return blocked("b2.trip_away");
    if (changingRoom)
        return blocked("native.changingRoom");
    if (sending)
        return blocked("native.loading");
    if (heldHere || heldOnDesktop)
        return {};
    return blocked("shell.audio_and_interaction_are_in_another_window");
}

} // namespace palvine
