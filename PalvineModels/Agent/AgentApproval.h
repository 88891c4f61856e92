#pragma once

#include "PalvineModels/Agent/CanonicalEquality.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>

namespace palvine {

// An action covered by an approval, named with the digest of its arguments.
struct AgentApprovalItem {
    QString actionId;
    QString argsDigest;

    bool operator==(const AgentApprovalItem& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentApprovalItem);

// The approval a task waits for; the user's decision goes back with `authRevision`.
struct AgentApproval {
    QString id;
    qint64 authRevision = 0;
    QString status; // "open" while it awaits the user
    QString location;
    QString expiresAt;
    QList<AgentApprovalItem> items;

    bool operator==(const AgentApproval& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentApproval);

} // namespace palvine
