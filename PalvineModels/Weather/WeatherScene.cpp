#include "PalvineModels/Weather/WeatherScene.h"

#include <QHash>

namespace palvine {

WeatherScene WeatherScenes::fromCondition(const QString& condition)
{
    static const QHash<QString, WeatherScene> words{
        {QStringLiteral("clear"), WeatherScene::clear},   {QStringLiteral("partly"), WeatherScene::partly},
        {QStringLiteral("rain"), WeatherScene::rain},     {QStringLiteral("showers"), WeatherScene::rain},
        {QStringLiteral("snow"), WeatherScene::snow},     {QStringLiteral("sleet"), WeatherScene::snow},
        {QStringLiteral("storm"), WeatherScene::thunder}, {QStringLiteral("thunder"), WeatherScene::thunder},
        {QStringLiteral("fog"), WeatherScene::fog},       {QStringLiteral("wind"), WeatherScene::wind},
    };
    return words.value(condition, WeatherScene::cloudy);
}

QString WeatherScenes::symbol(WeatherScene scene, bool night)
{
    switch (scene) {
    case WeatherScene::clear:
        return night ? QStringLiteral("moon.stars") : QStringLiteral("sun.max");
    case WeatherScene::partly:
        return night ? QStringLiteral("cloud.moon") : QStringLiteral("cloud.sun");
    case WeatherScene::cloudy:
        return QStringLiteral("cloud");
    case WeatherScene::rain:
        return QStringLiteral("cloud.rain");
    case WeatherScene::snow:
        return QStringLiteral("cloud.snow");
    case WeatherScene::thunder:
        return QStringLiteral("cloud.bolt.rain");
    case WeatherScene::fog:
        return QStringLiteral("cloud.fog");
    case WeatherScene::wind:
        return QStringLiteral("wind");
    }
    return QStringLiteral("cloud");
}

} // namespace palvine
