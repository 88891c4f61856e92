#pragma once

#include "PalvineKit/Shared/LifeIntents.h"
#include "PalvineModels/Desktop/LifeIntentInbox.h"

#include <QList>
#include <QObject>

#include <optional>

namespace palvine {

// The application's side of the life-intent inbox: queues what the two life intents ask, under the
// signed-in account, hands the waiting intents over to be carried out and acknowledged, and takes an
// account's intents and moods away when it signs out. An unreadable stored inbox is moved aside so
// that intents keep working. Main thread only.
class LifeIntentInboxLink : public QObject {
    Q_OBJECT
public:
    explicit LifeIntentInboxLink(LifeIntentInbox& inbox, QObject* parent = nullptr);

    // The signed-in account (absent when signed out); a signed-out account's entries leave the inbox.
    void setAccount(const std::optional<QString>& accountID);
    const std::optional<QString>& account() const { return m_account; }

    // Queues the request; throws LifeIntentInbox::QueueFull (nothing queued) or the store's error.
    void enqueue(const LifeIntentRequest& request);
    // The unexpired intents of the account, after those queued while nobody was signed in, each
    // acknowledged as it is handed over; nothing while signed out.
    QList<LifeIntentRequest> takePending();

    static LifeIntentAction action(const LifeIntentRequest& request);
    static LifeIntentRequest request(const LifeIntentAction& action);

signals:
    // Intents wait for the signed-in account (after a queue or a sign-in).
    void intentsWaiting();

private:
    template <typename Operation> auto recovering(Operation operation);

    LifeIntentInbox& m_inbox;
    std::optional<QString> m_account;
};

} // namespace palvine
