#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// What the service says about itself: the contract it speaks, the oldest contract and client build it
// still serves, and the features it offers. Optional flags stay absent when the service leaves them out;
// each consumer decides what absent means for it.
struct NativeCapabilities {
    struct Features {
        std::optional<bool> push;
        bool emailBearer = false;
        std::optional<bool> emailOtp;
        std::optional<bool> emailOtpChallenge;
        std::optional<bool> authorizedMedia;
        std::optional<bool> ownerMedia;
        bool revision = false;
        bool privateMedia = false;
        bool studio = false;
        bool bond = false;
        std::optional<bool> accountDelete;
        std::optional<bool> meetingExperience;
        std::optional<bool> roomVisits;
        std::optional<bool> widgetEvents;
        std::optional<bool> appleSignIn;
        std::optional<bool> googleSignIn;
        std::optional<bool> agent;
        std::optional<bool> wardrobe;
        std::optional<bool> moments;
        std::optional<bool> postcards;
        std::optional<bool> songs;
        std::optional<bool> props;
        std::optional<bool> trip;
        std::optional<bool> walk;
        std::optional<bool> customScenes;
        std::optional<bool> accountNotifications;
        std::optional<bool> inviteInfo;
        std::optional<bool> updatesFeed;

        static const auto& codingFields();
    };

    qint64 contractVersion = 0;
    qint64 minSupportedContract = 0;
    QString buildId;
    std::optional<qint64> minClientBuild;
    Features features;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeCapabilities::Features);
PALVINE_CODING_DECLARE(NativeCapabilities);

} // namespace palvine
