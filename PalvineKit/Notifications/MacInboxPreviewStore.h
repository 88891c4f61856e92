#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

namespace palvine {

class PalvineClient;

// The latest inbox rows of the signed-in account for the messages popover. A main window keeps one
// while it lives, so a popover opened again shows the last rows at once while a fresh load runs.
// Rows and flags belong to `account`; a load for a former account changes nothing when it ends.
class MacInboxPreviewStore : public QObject {
    Q_OBJECT
public:
    explicit MacInboxPreviewStore(QObject* parent = nullptr) : QObject(parent) {}

    const QList<JSONValue>& rows() const { return m_rows; }
    bool loaded() const { return m_loaded; }
    bool busy() const { return m_busy; }
    bool failed() const { return m_failed; }
    bool slow() const { return m_slow; }
    const std::optional<QString>& account() const { return m_account; }

    // Never throws; one load at a time.
    QCoro::Task<void> load(PalvineClient* client, CancellationToken token = {});
    void finish(const std::optional<QString>& account);
    void markSlow();

    // The identifier of the client's signed-in user, if any.
    static std::optional<QString> signedInUser(const PalvineClient* client);

signals:
    // Emitted only when a value really changed.
    void changed();

private:
    template <typename T> void set(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            m_dirty = true;
        }
    }
    void publish();

    QList<JSONValue> m_rows;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_failed = false;
    bool m_slow = false;
    std::optional<QString> m_account;
    bool m_dirty = false;
};

} // namespace palvine
