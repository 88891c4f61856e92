#include "PalvineMac/AppModel/MacWindowRequests.h"

#include "PalvineMac/AppModel/MacCompanion.h"

#include <algorithm>

namespace palvine {

bool MacWindowRequests::setUpdateTarget(const JSONValue& target, const QList<MacCompanion>& companions)
{
    const QString type = target[QStringLiteral("type")].string();
    if (type == QLatin1String("companion")) {
        const QString petID = target[QStringLiteral("pet_id")].string();
        if (!std::any_of(companions.begin(), companions.end(),
                         [&petID](const MacCompanion& companion) { return companion.id() == petID; }))
            return false;
    } else if (type != QLatin1String("create")) {
        return false;
    }
    setUpdateTargetValue(target);
    return true;
}

void MacWindowRequests::setUpdateTargetValue(std::optional<JSONValue> target)
{
    write(m_updateTarget, std::move(target));
}

void MacWindowRequests::setNoteChatRequest(std::optional<NoteChatRequest> request)
{
    write(m_noteChatRequest, std::move(request));
}

void MacWindowRequests::requestNotebook()
{
    write(m_notebookOpenRequest, std::optional<QUuid>(QUuid::createUuid()));
}

void MacWindowRequests::clear()
{
    if (!m_updateTarget && !m_noteChatRequest && !m_notebookOpenRequest)
        return;
    m_updateTarget.reset();
    m_noteChatRequest.reset();
    m_notebookOpenRequest.reset();
    m_changed();
}

} // namespace palvine
