#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QString>

#include <optional>

namespace palvine {

// The measurement of one chat turn reported to the service: its kind, how it ended, and the
// milliseconds until the first visible text, the first audio and completion.
struct NativeChatLatency {
    enum class Path { nativeChat, nativeAgent, spoken, photo };
    enum class Outcome { ok, failed, cancelled };

    std::optional<QString> messageID;
    Path path = Path::nativeChat;
    Outcome outcome = Outcome::ok;
    std::optional<qint64> firstVisibleMs;
    std::optional<qint64> firstAudioMs;
    std::optional<qint64> completeMs;
    std::optional<QString> appVersion;

    // "<short version> (<build>)" from the bundle information; absent unless both are text.
    static std::optional<QString> currentAppVersion();

    // The report body: all eight keys always, absent values as null.
    JSONValue body() const;
};

// Texts of the cases; coding::fromWireString makes a case from its exact text, any other text none.
template <> struct coding::EnumCoding<NativeChatLatency::Path> {
    static constexpr std::array strings{
        std::pair{NativeChatLatency::Path::nativeChat, std::string_view("native_chat")},
        std::pair{NativeChatLatency::Path::nativeAgent, std::string_view("native_agent")},
        std::pair{NativeChatLatency::Path::spoken, std::string_view("spoken")},
        std::pair{NativeChatLatency::Path::photo, std::string_view("photo")}};
};

template <> struct coding::EnumCoding<NativeChatLatency::Outcome> {
    static constexpr std::array strings{
        std::pair{NativeChatLatency::Outcome::ok, std::string_view("ok")},
        std::pair{NativeChatLatency::Outcome::failed, std::string_view("failed")},
        std::pair{NativeChatLatency::Outcome::cancelled, std::string_view("cancelled")}};
};

} // namespace palvine
