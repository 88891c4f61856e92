#include "PalvineKit/SignIn/NativePasswordAuthority.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"

#include <QJsonObject>

namespace palvine {

bool NativePasswordAuthority::hasPassword(const JSONValue& account)
{
    const QJsonValue profile = account.qt().toObject().value(QLatin1String("profile"));
    const QJsonValue flag = profile.toObject().value(QLatin1String("has_password"));
    if (!profile.isObject() || !flag.isBool())
        throw PalvineError::invalidResponse();
    return flag.toBool();
}

} // namespace palvine
