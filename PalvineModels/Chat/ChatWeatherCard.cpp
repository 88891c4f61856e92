#include "PalvineModels/Chat/ChatWeatherCard.h"

namespace palvine {

const auto& ChatWeatherCard::Hour::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("hour", &Hour::hour), field("condition", &Hour::condition),
                                               field("night", &Hour::night), field("temp", &Hour::temp));
    return fields;
}

PALVINE_CODING_DEFINE(ChatWeatherCard::Hour);

const auto& ChatWeatherCard::codingFields()
{
    using coding::field;
    using C = ChatWeatherCard;
    static const auto fields =
        std::make_tuple(field("place", &C::place), field("date", &C::date), field("daysAhead", &C::daysAhead),
                        field("unit", &C::unit), field("now", &C::now), field("high", &C::high), field("low", &C::low),
                        field("condition", &C::condition), field("night", &C::night), field("precip", &C::precip),
                        field("hours", &C::hours), field("forecast", &C::forecast));
    return fields;
}

PALVINE_CODING_DEFINE(ChatWeatherCard);

} // namespace palvine
