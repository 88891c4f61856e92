#include "PalvineModels/Clips/MediaRefreshMoment.h"

namespace palvine {

QJsonValue coding::Coder<MediaRefreshMoment>::encode(const MediaRefreshMoment& moment, const Options& options)
{
    QJsonObject object;
    object.insert(QStringLiteral("sinceInteractMs"), moment.sinceInteractMs
                                                         ? encodeValue(*moment.sinceInteractMs, options)
                                                         : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("speaking"), moment.speaking);
    object.insert(QStringLiteral("meeting"), moment.meeting);
    object.insert(QStringLiteral("away"), moment.away);
    object.insert(QStringLiteral("performing"), moment.performing);
    object.insert(QStringLiteral("waiting"), moment.waiting);
    return object;
}

} // namespace palvine
