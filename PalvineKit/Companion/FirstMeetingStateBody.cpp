#include "PalvineKit/Companion/FirstMeetingStateBody.h"

#include <QDateTime>

namespace palvine {

JSONValue::Object firstMeetingStateBody(const NativeFirstMeeting& meeting)
{
    JSONValue::Object zones;
    for (auto zone = meeting.touchZones.cbegin(); zone != meeting.touchZones.cend(); ++zone)
        zones.insert(zone.key(), JSONValue(double(zone.value())));
    const QString metAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    return {
        {QStringLiteral("settings"), JSONValue(JSONValue::Object{{QStringLiteral("met_at"), JSONValue(metAt)}})},
        {QStringLiteral("first_meeting"),
         JSONValue(JSONValue::Object{{QStringLiteral("entry_at"), JSONValue(meeting.entryAt)},
                                     {QStringLiteral("touch_zones"), JSONValue(zones)}})},
    };
}

} // namespace palvine
