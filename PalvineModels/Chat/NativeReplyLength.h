#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <array>
#include <string_view>

namespace palvine {

// The reply length a person may choose, in the order a chooser offers them. Made from its text
// with `coding::fromWireString` (no value for any other text), turned back with `coding::wireString`.
enum class NativeReplyLength { short_, normal }; // "short" is a C++ keyword

template <> struct coding::EnumCoding<NativeReplyLength> {
    static constexpr std::array strings{std::pair{NativeReplyLength::short_, std::string_view("short")},
                                        std::pair{NativeReplyLength::normal, std::string_view("normal")}};
};

inline constexpr std::array nativeReplyLengths{NativeReplyLength::short_, NativeReplyLength::normal};

} // namespace palvine
