#pragma once

#include <QString>
#include <optional>

namespace palvine {

// What a place's badge says about it; `coming` may carry a detail shown after its text.
struct NativePlaceBadgeKind {
    enum class Case { coming, here, movedIn, lived, resting, recommended, walkFilming, walkFailed, failed };
    Case kind = Case::here;
    std::optional<QString> detail; // coming only

    static NativePlaceBadgeKind coming(std::optional<QString> detail = std::nullopt)
    {
        return {Case::coming, std::move(detail)};
    }
    static NativePlaceBadgeKind of(Case kind) { return {kind, std::nullopt}; }

    // The user-visible text: the case's own text, and for `coming` its detail after one space.
    QString label() const;
    bool operator==(const NativePlaceBadgeKind&) const = default;
};

} // namespace palvine
