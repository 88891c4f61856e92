#include "PalvineMac/RoomView/RoomStagePredicates.h"

#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"

namespace palvine::RoomStagePredicates {

bool stageBusy(const Facts& facts)
{
    if (!facts.ownsPlayback || facts.skillPerforming || facts.changingScene || facts.sending || facts.welcomeVoiceBusy)
        return true;
    if (!facts.coreActive || facts.currentSlot < 0)
        return true;
    if (facts.boardGame || facts.goodnight || facts.gymExercise || facts.tripAway || facts.tripTransition)
        return true;
    if (facts.playPresented || facts.lifePage || (facts.playTrayPresented && facts.reduceMotion))
        return true;
    return facts.currentKind != QStringLiteral("idle");
}

bool touchBlocked(const Facts& facts)
{
    return stageBusy(facts) || !facts.bondKnownAndOn || facts.composerFocused || facts.voiceActive ||
           facts.photoPresented || facts.composerPlay || facts.arrivalInProgress || !facts.sceneActive;
}

std::optional<ClientScene> filmedScene(const std::optional<CompanionDetail>& detail)
{
    if (!detail || !detail->pack || detail->pack->mode != QLatin1String("film"))
        return std::nullopt;
    return CompanionSceneResolver::resolve(*detail);
}

double mediaFocalX(const std::optional<ClientScene>& scene)
{
    if (!scene || !scene->zones)
        return 0.5;
    const JSONValue head = (*scene->zones)[QStringLiteral("head")];
    const JSONValue::Array box = head.kind() == JSONValue::Kind::array ? head.array() : JSONValue::Array();
    if (box.size() != 4)
        return 0.5;
    // number() answers 0 for anything that is not a number.
    const double x = box[0].number();
    const double w = box[2].number();
    return x + w * 0.5;
}

QList<QUrl> resolvedAddresses(const QList<std::optional<QString>>& candidates, const QUrl& base)
{
    QList<QUrl> addresses;
    for (const std::optional<QString>& candidate : candidates) {
        if (const std::optional<QUrl> address = CatalogMediaURL::resolve(candidate, base))
            addresses.append(*address);
    }
    return addresses;
}

QList<QUrl> scenePosterURLs(const std::optional<CompanionDetail>& detail, bool away, const QUrl& base)
{
    std::optional<QString> keyframe;
    if (const std::optional<ClientScene> scene = filmedScene(detail))
        keyframe = away ? scene->emptyKeyframeUrl : scene->keyframeUrl;
    std::optional<QString> poster;
    if (detail && detail->pack)
        poster = detail->pack->hub.posterUrl;
    return resolvedAddresses({keyframe, poster}, base);
}

QList<QUrl> companionCoverURLs(const std::optional<CompanionDetail>& detail, const std::optional<QString>& listedCover,
                               bool away, const QUrl& base)
{
    if (away)
        return {};
    std::optional<QString> own;
    if (detail && detail->pet.template_)
        own = detail->pet.template_->coverUrl;
    return resolvedAddresses({own, listedCover}, base);
}

} // namespace palvine::RoomStagePredicates
