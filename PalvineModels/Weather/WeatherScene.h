#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <array>

namespace palvine {

// The sky scene drawn for a weather condition; the raw values are the case names.
enum class WeatherScene { clear, partly, cloudy, rain, snow, thunder, fog, wind };

template <> struct coding::EnumCoding<WeatherScene> {
    static constexpr std::array strings{
        std::pair{WeatherScene::clear, std::string_view("clear")},
        std::pair{WeatherScene::partly, std::string_view("partly")},
        std::pair{WeatherScene::cloudy, std::string_view("cloudy")},
        std::pair{WeatherScene::rain, std::string_view("rain")},
        std::pair{WeatherScene::snow, std::string_view("snow")},
        std::pair{WeatherScene::thunder, std::string_view("thunder")},
        std::pair{WeatherScene::fog, std::string_view("fog")},
        std::pair{WeatherScene::wind, std::string_view("wind")},
    };
};

namespace WeatherScenes {

// Every scene, in declared order.
inline constexpr std::array all{WeatherScene::clear, WeatherScene::partly,  WeatherScene::cloudy, WeatherScene::rain,
                                WeatherScene::snow,  WeatherScene::thunder, WeatherScene::fog,    WeatherScene::wind};

// The scene of a service condition word (exact words; anything unknown is cloudy).
WeatherScene fromCondition(const QString& condition);
// The symbol image name of the scene by day or by night.
QString symbol(WeatherScene scene, bool night);

} // namespace WeatherScenes

} // namespace palvine
