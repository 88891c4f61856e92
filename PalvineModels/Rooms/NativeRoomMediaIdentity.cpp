#include "PalvineModels/Rooms/NativeRoomMediaIdentity.h"

#include "PalvineModels/Scenes/CompanionSceneResolver.h"

namespace palvine {

namespace {

struct Identity {
    QString kit;
    std::optional<ClientScene> scene;
    std::optional<ClientPack> pack;

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(field("kit", &Identity::kit), field("scene", &Identity::scene),
                                                   field("pack", &Identity::pack));
        return fields;
    }
};

// Property names as keys; the JSON writer emits every object's keys in ascending order.
template <typename T> std::optional<QByteArray> sortedJSON(const T& value)
{
    try {
        return coding::encodeToBytes(value, coding::propertyNames);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QByteArray> NativeRoomMediaIdentity::signature(const CompanionDetail& detail)
{
    return sortedJSON(Identity{detail.pet.kitId(), CompanionSceneResolver::resolve(detail), detail.pack});
}

bool NativeRoomMediaIdentity::samePresentedScene(const CompanionDetail& first, const CompanionDetail& second)
{
    if (first.pet.id != second.pet.id || first.pet.kitId() != second.pet.kitId())
        return false;
    const auto firstScene = CompanionSceneResolver::resolve(first);
    const auto secondScene = CompanionSceneResolver::resolve(second);
    if (!firstScene || !secondScene)
        return false;
    const auto firstBytes = sortedJSON(*firstScene);
    const auto secondBytes = sortedJSON(*secondScene);
    return firstBytes && secondBytes && *firstBytes == *secondBytes;
}

} // namespace palvine
