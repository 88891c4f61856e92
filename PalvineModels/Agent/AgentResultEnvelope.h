#pragma once

#include "PalvineModels/Agent/CanonicalEquality.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// What an agent action produced or delivered. Decoding turns an unknown kind into `unknown`, so a
// newer service kind never makes a card unreadable.
enum class AgentDeliveryKind { steps, draft, reminder, event, note, unknown };

template <> struct coding::EnumCoding<AgentDeliveryKind> {
    static constexpr std::array strings{std::pair{AgentDeliveryKind::steps, std::string_view("steps")},
                                        std::pair{AgentDeliveryKind::draft, std::string_view("draft")},
                                        std::pair{AgentDeliveryKind::reminder, std::string_view("reminder")},
                                        std::pair{AgentDeliveryKind::event, std::string_view("event")},
                                        std::pair{AgentDeliveryKind::note, std::string_view("note")},
                                        std::pair{AgentDeliveryKind::unknown, std::string_view("unknown")}};
    static constexpr AgentDeliveryKind fallback = AgentDeliveryKind::unknown;
};

// The kind with exactly this wire string; unlike decoding, an unknown string gives no kind.
inline std::optional<AgentDeliveryKind> agentDeliveryKind(const QString& wire)
{
    for (const auto& [kind, text] : coding::EnumCoding<AgentDeliveryKind>::strings) {
        if (wire == QLatin1String(text.data(), qsizetype(text.size())))
            return kind;
    }
    return std::nullopt;
}

inline size_t qHash(AgentDeliveryKind kind, size_t seed = 0)
{
    return qHash(coding::wireString(kind), seed);
}

// The result of one action the task carried out.
struct AgentResult {
    QString actionId;
    AgentDeliveryKind kind = AgentDeliveryKind::unknown;
    QString text;
    std::optional<QString> evidence;
    std::optional<JSONValue> receipt; // a JSON null arrives as absent

    QString id() const { return actionId; }

    bool operator==(const AgentResult& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentResult);

// A note the agent delivered.
struct AgentNote {
    std::optional<QString> id;
    QString kind;
    QString text;

    bool operator==(const AgentNote& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentNote);

// Something the task delivered to the user.
struct AgentDeliveryItem {
    QString id;
    QString source;
    AgentDeliveryKind kind = AgentDeliveryKind::unknown;
    QStringList actionIds;
    QString state; // "delivered", "undone", "failed", as the service words it
    std::optional<AgentNote> note;
    std::optional<QString> failure;

    bool operator==(const AgentDeliveryItem& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentDeliveryItem);

// What a task has produced so far.
struct AgentResultEnvelope {
    std::optional<QString> outcome;
    QList<AgentResult> results;
    QList<AgentDeliveryItem> delivery;
    std::optional<QString> recovery; // the agent views recognise "open_settings"
    std::optional<QString> error;

    bool operator==(const AgentResultEnvelope& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentResultEnvelope);

} // namespace palvine
