#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <array>

namespace palvine {

// The kind of application in front: what the desktop companion reads the user's work from.
enum class DesktopAppCategory { code, chat, docs, browser, media, meeting, other };

inline constexpr std::array allDesktopAppCategories{
    DesktopAppCategory::code,  DesktopAppCategory::chat,    DesktopAppCategory::docs,  DesktopAppCategory::browser,
    DesktopAppCategory::media, DesktopAppCategory::meeting, DesktopAppCategory::other,
};

template <> struct coding::EnumCoding<DesktopAppCategory> {
    static constexpr std::array<std::pair<DesktopAppCategory, std::string_view>, 7> strings{{
        {DesktopAppCategory::code, "code"},
        {DesktopAppCategory::chat, "chat"},
        {DesktopAppCategory::docs, "docs"},
        {DesktopAppCategory::browser, "browser"},
        {DesktopAppCategory::media, "media"},
        {DesktopAppCategory::meeting, "meeting"},
        {DesktopAppCategory::other, "other"},
    }};
};

} // namespace palvine
