#include "PalvineModels/Rooms/NativeSimonCompletion.h"

namespace palvine {

std::optional<QMap<QString, JSONValue>> NativeSimonCompletion::finish(const QString& petID, qint64 points,
                                                                      qint64 rounds)
{
    if (rounds < points || rounds <= 0 || points < 0 || delivered)
        return std::nullopt;
    delivered = true;
    return QMap<QString, JSONValue>{{QStringLiteral("game"), JSONValue(QStringLiteral("simon"))},
                                    {QStringLiteral("points"), JSONValue(double(points))},
                                    {QStringLiteral("rounds"), JSONValue(double(rounds))},
                                    {QStringLiteral("petID"), JSONValue(petID)}};
}

} // namespace palvine
