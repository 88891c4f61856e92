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

    bool operator==(const AgentApprovalItem& other) const { return canonicallyEqual(*this, other); }
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("actionId", &AgentApprovalItem::actionId),
                                                   coding::field("argsDigest", &AgentApprovalItem::argsDigest));
        return fields;
    }
};

// The approval a task waits for; the user's decision goes back with `authRevision`.
struct AgentApproval {
    QString id;
    qint64 authRevision = 0;
    QString status; // "open" while it awaits the user
    QString location;
    QString expiresAt;
    QList<AgentApprovalItem> items;

    bool operator==(const AgentApproval& other) const { return canonicallyEqual(*this, other); }
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("id", &AgentApproval::id), field("authRevision", &AgentApproval::authRevision),
                            field("status", &AgentApproval::status), field("location", &AgentApproval::location),
                            field("expiresAt", &AgentApproval::expiresAt), field("items", &AgentApproval::items));
        return fields;
    }
};

} // namespace palvine
