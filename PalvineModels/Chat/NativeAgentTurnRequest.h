#pragma once

#include "PalvineModels/Agent/AgentTurnOptions.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/JSONValue.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace palvine {

// One chat turn as it leaves the application. The body's keys are sent exactly as written here:
// they are keys of a JSON value, which the wire's key conversion never touches.
class NativeAgentTurnRequest {
public:
    NativeAgentTurnRequest(QUuid id, const QString& text, bool speak, const JSONValue& snapshot,
                           const std::optional<NativeChatPhoto>& photo, bool spoken, const AgentTurnOptions& agent);

    QUuid id() const { return m_id; }
    const JSONValue& body() const { return m_body; }
    bool hasPhoto() const { return m_hasPhoto; }

    // The same turn without the agent's capability entries.
    NativeAgentTurnRequest withoutAgentCapability() const;

    // The body offers the agent's capability, so the service may answer with notes.
    bool supportsNotes() const;

    // Where the turn is posted, relative to the service's base address.
    QString path(const QString& petID) const;

private:
    NativeAgentTurnRequest(QUuid id, JSONValue body, bool hasPhoto);

    QUuid m_id;
    JSONValue m_body;
    bool m_hasPhoto = false;
};

} // namespace palvine
