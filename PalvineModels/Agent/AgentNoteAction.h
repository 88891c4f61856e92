#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace palvine {

// What the user can do to an agent note. The task's note-action path ends in the wire string
// followed by "-note".
enum class AgentNoteAction { undo, redo, retry };

inline QString wireString(AgentNoteAction action)
{
    switch (action) {
    case AgentNoteAction::undo:
        return QStringLiteral("undo");
    case AgentNoteAction::redo:
        return QStringLiteral("redo");
    case AgentNoteAction::retry:
        return QStringLiteral("retry");
    }
    return {};
}

// The action with exactly this wire string.
inline std::optional<AgentNoteAction> agentNoteAction(const QString& text)
{
    for (const AgentNoteAction action : {AgentNoteAction::undo, AgentNoteAction::redo, AgentNoteAction::retry}) {
        if (wireString(action) == text)
            return action;
    }
    return std::nullopt;
}

inline size_t qHash(AgentNoteAction action, size_t seed = 0)
{
    return qHash(wireString(action), seed);
}

} // namespace palvine
