#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// The wish of the day: decides on the device whether a signal fulfils the companion's open wish,
// reports the fulfilment once as a life event, reads the today page again and announces it. Got from
// `client.wishes()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class WishEndpoints {
public:
    explicit WishEndpoints(PalvineClient& client) : m_client(&client) {}

    // Reports what the user just did; when it fulfils the day's open wish the service hears it once, and
    // "Palvine.wish.received" is posted with the fresh today page. Ends as cancelled after a sign-out.
    QCoro::Task<void> signal(QString petID, QString signal, std::optional<QString> game = {},
                             std::optional<QString> scene = {}, CancellationToken token = {}) const;
    // Forgets the remembered wishes whose keys begin with `keyPrefix` ("user/companion/"), or, with none,
    // those of every account.
    void forget(std::optional<QString> keyPrefix = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
