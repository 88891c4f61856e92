#pragma once

#include "PalvineModels/Agent/CanonicalEquality.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>

namespace palvine {

// One fact shown to the user about an action awaiting confirmation.
struct AgentFactRow {
    QString label;
    QString value;

    bool operator==(const AgentFactRow& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentFactRow);

// An agent action that writes on the user's behalf and waits for the user's confirmation.
struct AgentConfirmation {
    QString actionId;
    QString tool;
    QMap<QString, JSONValue> args; // the tool's arguments, exactly as they arrived
    QList<AgentFactRow> rows;

    QString id() const { return actionId; }

    bool operator==(const AgentConfirmation& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentConfirmation);

} // namespace palvine
