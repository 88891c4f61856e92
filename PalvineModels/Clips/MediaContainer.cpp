#include "PalvineModels/Clips/MediaContainer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace palvine {

namespace {

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr std::array<std::string_view, 12> mp4Brands{"isom", "iso2", "iso3", "iso4", "iso5", "iso6",
                                                     "mp41", "mp42", "avc1", "M4V ", "M4A ", "dash"};

} // namespace

std::optional<QString> MediaContainer::movieSuffix(const QByteArray& prefix)
{
    if (prefix.size() < 12)
        return std::nullopt;
    const std::string_view bytes(prefix.constData(), 12);
    const std::string_view marker = bytes.substr(4, 4);
    if (!isAscii(marker) || marker != "ftyp")
        return std::nullopt;
    std::string_view brand = bytes.substr(8, 4);
    if (!isAscii(brand))
        brand = {};
    if (std::find(mp4Brands.begin(), mp4Brands.end(), brand) == mp4Brands.end())
        return std::nullopt;
    return QStringLiteral("mp4");
}

} // namespace palvine
