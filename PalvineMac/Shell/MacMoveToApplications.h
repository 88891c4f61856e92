#pragma once

#include <QString>

#include <optional>

namespace palvine {

// The rules of the offer to move the application into an Applications folder. Linux has no such
// folder (the package manager or the install target places the program), so the offer is never made
// here; the rules stay for the platforms that have one.
struct MacMoveToApplications {
    static inline const QString declinedVersionKey = QStringLiteral("palvine.mac.moveDeclinedVersion");

    MacMoveToApplications() = delete;

    // Outside "/Applications/" and the home's own "Applications/" (compared exactly), or translocated.
    static bool shouldOfferMove(const QString& path, const QString& home);
    // A refusal holds for the version it was given for; a missing version counts as the empty text.
    static bool offerWanted(const std::optional<QString>& version, const std::optional<QString>& declinedVersion);
};

} // namespace palvine
