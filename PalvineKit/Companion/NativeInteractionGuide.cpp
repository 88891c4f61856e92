#include "PalvineKit/Companion/NativeInteractionGuide.h"

#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineRuntime/CompanionEngine.h"

#include <algorithm>

namespace palvine::NativeInteractionGuide {

JSONValue input(const CompanionDetail& detail, const QString& sceneID, const QSet<QString>& loadedKinds)
{
    QStringList kinds(loadedKinds.begin(), loadedKinds.end());
    std::sort(kinds.begin(), kinds.end());
    JSONValue::Array loaded;
    for (const QString& kind : std::as_const(kinds))
        loaded.append(JSONValue(kind));
    const QStringList pieces = detail.pet.kitId().split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return JSONValue(JSONValue::Object{
        {QStringLiteral("pack"), detail.pack ? coding::encode(*detail.pack, coding::wire) : JSONValue()},
        {QStringLiteral("scene"), JSONValue(sceneID)},
        {QStringLiteral("loaded"), JSONValue(std::move(loaded))},
        {QStringLiteral("kit"), JSONValue(pieces.isEmpty() ? QString() : pieces.first())},
    });
}

QCoro::Task<JSONValue> load(std::shared_ptr<CompanionEngine> engine, CompanionDetail detail, QString sceneID,
                            QSet<QString> loadedKinds)
{
    if (!engine)
        throw DecodingError(QStringLiteral("no companion engine"));
    const QString request = input(detail, sceneID, loadedKinds).jsonString();
    const QString answer = co_await engine->call(QStringLiteral("guide"), request);
    JSONValue guide = JSONValue::decode(answer.toUtf8());
    if (guide.kind() != JSONValue::Kind::object)
        throw DecodingError(QStringLiteral("the guide is not an object"));
    co_return guide;
}

} // namespace palvine::NativeInteractionGuide
