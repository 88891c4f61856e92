#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QHash>
#include <QString>

namespace palvine {

// How the service knows this installation as an executor of device calls. Service answers carry it
// under the key "executor".
struct AgentExecutorIdentity {
    // The record's keys, with the raw text each travels under.
    enum class Key { executorId, generation };

    QString executorId;
    qint64 generation = 0;

    bool operator==(const AgentExecutorIdentity&) const = default;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentExecutorIdentity);

template <> struct coding::EnumCoding<AgentExecutorIdentity::Key> {
    static constexpr std::array strings{
        std::pair{AgentExecutorIdentity::Key::executorId, std::string_view("id")},
        std::pair{AgentExecutorIdentity::Key::generation, std::string_view("generation")}};
};

inline size_t qHash(AgentExecutorIdentity::Key key, size_t seed = 0)
{
    return qHash(coding::wireString(key), seed);
}

} // namespace palvine
