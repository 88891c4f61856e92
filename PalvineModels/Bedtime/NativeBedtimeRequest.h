#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QHash>
#include <QString>
#include <array>
#include <optional>

namespace palvine {

// What a bedtime story is about; with `custom` the user's own subject travels as the request's text.
enum class NativeBedtimeTopic { today, trip, random, custom };

template <> struct coding::EnumCoding<NativeBedtimeTopic> {
    static constexpr std::array strings{std::pair{NativeBedtimeTopic::today, std::string_view("today")},
                                        std::pair{NativeBedtimeTopic::trip, std::string_view("trip")},
                                        std::pair{NativeBedtimeTopic::random, std::string_view("random")},
                                        std::pair{NativeBedtimeTopic::custom, std::string_view("custom")}};
};

inline constexpr std::array allNativeBedtimeTopics{NativeBedtimeTopic::today, NativeBedtimeTopic::trip,
                                                   NativeBedtimeTopic::random, NativeBedtimeTopic::custom};

inline size_t qHash(NativeBedtimeTopic topic, size_t seed = 0)
{
    return qHash(coding::wireString(topic), seed);
}

// A request for a bedtime story. `idempotencyKey` is made once per request so that the service
// recognises a repeated submission.
struct NativeBedtimeRequest {
    NativeBedtimeTopic topic = NativeBedtimeTopic::today;
    std::optional<QString> text;
    QString tz;
    QString locale;
    QString idempotencyKey;

    bool operator==(const NativeBedtimeRequest&) const = default;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeBedtimeRequest);

} // namespace palvine
