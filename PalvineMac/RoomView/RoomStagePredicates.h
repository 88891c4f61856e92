#pragma once

#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Clips/ClientScene.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace palvine {

// What the room's layers ask of the stage: whether it is busy, whether the companion may be touched
// or hovered, where the filmed companion's head lies and which pictures stand for the room. Pure:
// the room view gathers the facts, these rules decide.
namespace RoomStagePredicates {

// Everything `stageBusy` and `touchBlocked` read, in the order they test it.
struct Facts {
    bool ownsPlayback = false;
    bool skillPerforming = false;
    bool changingScene = false;
    bool sending = false;
    bool welcomeVoiceBusy = false;
    bool coreActive = false;
    int currentSlot = -1;
    bool boardGame = false;
    bool goodnight = false;
    bool gymExercise = false;
    bool tripAway = false;
    bool tripTransition = false;
    bool playPresented = false;
    bool lifePage = false;
    bool playTrayPresented = false;
    bool reduceMotion = false;
    std::optional<QString> currentKind;
    // Touch only.
    bool bondKnownAndOn = false;
    bool composerFocused = false;
    bool voiceActive = false;
    bool photoPresented = false;
    bool composerPlay = false;
    bool arrivalInProgress = false;
    bool sceneActive = true;
};

bool stageBusy(const Facts& facts);
bool touchBlocked(const Facts& facts);

// The open detail's scene when its pack is filmed; none otherwise.
std::optional<ClientScene> filmedScene(const std::optional<CompanionDetail>& detail);
// Centre of the filmed scene's "head" box across the scene; 0.5 without one.
double mediaFocalX(const std::optional<ClientScene>& scene);
// Candidates resolved against the service's address, the unusable ones left out, in order.
QList<QUrl> resolvedAddresses(const QList<std::optional<QString>>& candidates, const QUrl& base);
// The room's picture: the filmed keyframe (the empty room while away), then the pack's poster.
QList<QUrl> scenePosterURLs(const std::optional<CompanionDetail>& detail, bool away, const QUrl& base);
// The companion's cover from its template, then from the listed companion's; none while away.
QList<QUrl> companionCoverURLs(const std::optional<CompanionDetail>& detail, const std::optional<QString>& listedCover,
                               bool away, const QUrl& base);

} // namespace RoomStagePredicates

} // namespace palvine
