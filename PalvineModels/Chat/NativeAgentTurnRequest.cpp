#include "PalvineModels/Chat/NativeAgentTurnRequest.h"

namespace palvine {

namespace {

const QString agentCapableKey = QStringLiteral("agent_capable");
const QString executorIdKey = QStringLiteral("executor_id");

} // namespace

NativeAgentTurnRequest::NativeAgentTurnRequest(QUuid id, const QString& text, bool speak, const JSONValue& snapshot,
                                               const std::optional<NativeChatPhoto>& photo, bool spoken,
                                               const AgentTurnOptions& agent)
    : m_id(id), m_hasPhoto(photo.has_value())
{
    JSONValue::Object body{
        {QStringLiteral("text"), JSONValue(text)},
        {QStringLiteral("speak"), JSONValue(speak)},
        {QStringLiteral("snapshot"), snapshot},
        {QStringLiteral("client_request_id"), JSONValue(id.toString(QUuid::WithoutBraces).toLower())},
    };
    const JSONValue::Object agentFields = agent.fields();
    for (auto it = agentFields.begin(); it != agentFields.end(); ++it)
        body.insert(it.key(), it.value());
    if (photo) {
        body.insert(QStringLiteral("key"), JSONValue(photo->key));
        body.insert(QStringLiteral("client_request_id"), JSONValue(photo->requestID));
    } else if (spoken) {
        body.insert(QStringLiteral("input_mode"), JSONValue("voice"));
    }
    m_body = JSONValue(body);
}

NativeAgentTurnRequest::NativeAgentTurnRequest(QUuid id, JSONValue body, bool hasPhoto)
    : m_id(id), m_body(std::move(body)), m_hasPhoto(hasPhoto)
{
}

NativeAgentTurnRequest NativeAgentTurnRequest::withoutAgentCapability() const
{
    if (m_body.kind() != JSONValue::Kind::object)
        return *this;
    JSONValue::Object body = m_body.object();
    body.remove(agentCapableKey);
    body.remove(executorIdKey);
    return NativeAgentTurnRequest(m_id, JSONValue(body), m_hasPhoto);
}

bool NativeAgentTurnRequest::supportsNotes() const
{
    if (m_body.kind() != JSONValue::Kind::object)
        return false;
    const JSONValue capable = m_body[agentCapableKey];
    return capable.kind() == JSONValue::Kind::boolean && capable.boolean();
}

QString NativeAgentTurnRequest::path(const QString& petID) const
{
    // The identifier goes in as the service gave it: the client encodes the whole path once when it
    // builds the address, and refuses a path that climbs with "..".
    return QStringLiteral("api/native/v1/companions/") + petID +
           (m_hasPhoto ? QStringLiteral("/life/chat") : QStringLiteral("/turns"));
}

} // namespace palvine
