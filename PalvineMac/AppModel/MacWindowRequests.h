#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

namespace palvine {

struct MacCompanion;

// What the model asks of the main windows: the update target (a navigation request in JSON form),
// the request to show a companion's conversation and the request to bring the notebook forward. The
// first window that can carry a request out clears it. Writes notify only when the value changes.
class MacWindowRequests {
public:
    struct NoteChatRequest {
        QUuid id;
        QString account;
        QString petID;
        bool operator==(const NoteChatRequest&) const = default;
    };

    // `changed` is called after every write that changed a value.
    explicit MacWindowRequests(std::function<void()> changed) : m_changed(std::move(changed)) {}

    // Accepts a "create" target, or a "companion" target whose "pet_id" names one of `companions`;
    // a refused target leaves the previous one in place.
    bool setUpdateTarget(const JSONValue& target, const QList<MacCompanion>& companions);
    void setUpdateTargetValue(std::optional<JSONValue> target);
    const std::optional<JSONValue>& updateTarget() const { return m_updateTarget; }

    void setNoteChatRequest(std::optional<NoteChatRequest> request);
    const std::optional<NoteChatRequest>& noteChatRequest() const { return m_noteChatRequest; }

    // Every call is a new request.
    void requestNotebook();
    const std::optional<QUuid>& notebookOpenRequest() const { return m_notebookOpenRequest; }

    // Requests raised for one account are never carried out for the next.
    void clear();

private:
    template <typename T> void write(std::optional<T>& field, std::optional<T> value)
    {
        if (field == value)
            return;
        field = std::move(value);
        m_changed();
    }

    std::function<void()> m_changed;
    std::optional<JSONValue> m_updateTarget;
    std::optional<NoteChatRequest> m_noteChatRequest;
    std::optional<QUuid> m_notebookOpenRequest;
};

} // namespace palvine
