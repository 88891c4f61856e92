#include "PalvineModels/Chat/WeatherForecast.h"

namespace palvine {

const auto& WeatherForecast::Hour::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("time", &Hour::time), field("temp", &Hour::temp), field("condition", &Hour::condition),
                        field("night", &Hour::night), field("precipChance", &Hour::precipChance));
    return fields;
}

PALVINE_CODING_DEFINE(WeatherForecast::Hour);

const auto& WeatherForecast::Day::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("date", &Day::date), field("condition", &Day::condition), field("high", &Day::high),
                        field("low", &Day::low), field("precipChance", &Day::precipChance));
    return fields;
}

PALVINE_CODING_DEFINE(WeatherForecast::Day);

const auto& WeatherForecast::Outfit::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("tier", &Outfit::tier), field("umbrella", &Outfit::umbrella),
                                               field("sunscreen", &Outfit::sunscreen));
    return fields;
}

PALVINE_CODING_DEFINE(WeatherForecast::Outfit);

const auto& WeatherForecast::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("feelsLike", &WeatherForecast::feelsLike), field("wind", &WeatherForecast::wind),
                        field("hours", &WeatherForecast::hours), field("days", &WeatherForecast::days),
                        field("outfit", &WeatherForecast::outfit), field("line", &WeatherForecast::line));
    return fields;
}

PALVINE_CODING_DEFINE(WeatherForecast);

} // namespace palvine
