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

    bool operator==(const AgentFactRow& other) const { return canonicallyEqual(*this, other); }
    static const auto& codingFields()
    {
        static const auto fields =
            std::make_tuple(coding::field("label", &AgentFactRow::label), coding::field("value", &AgentFactRow::value));
        return fields;
    }
};

// An agent action that writes on the user's behalf and waits for the user's confirmation.
struct AgentConfirmation {
    QString actionId;
    QString tool;
    QMap<QString, JSONValue> args; // the tool's arguments, exactly as they arrived
    QList<AgentFactRow> rows;

    QString id() const { return actionId; }

    bool operator==(const AgentConfirmation& other) const { return canonicallyEqual(*this, other); }
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(
            coding::field("actionId", &AgentConfirmation::actionId), coding::field("tool", &AgentConfirmation::tool),
            coding::field("args", &AgentConfirmation::args), coding::field("rows", &AgentConfirmation::rows));
        return fields;
    }
};

} // namespace palvine
