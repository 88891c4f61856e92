#include "PalvineKit/Notifications/MacInboxPreviewStore.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

std::optional<QString> MacInboxPreviewStore::signedInUser(const PalvineClient* client)
{
    if (!client)
        return std::nullopt;
    const auto& user = client->auth().user();
    return user ? std::optional(user->id) : std::nullopt;
}

void MacInboxPreviewStore::publish()
{
    if (m_dirty) {
        m_dirty = false;
        emit changed();
    }
}

void MacInboxPreviewStore::markSlow()
{
    set(m_slow, true);
    publish();
}

void MacInboxPreviewStore::finish(const std::optional<QString>& account)
{
    if (m_account == account) {
        set(m_busy, false);
        set(m_slow, false);
    }
    publish();
}

QCoro::Task<void> MacInboxPreviewStore::load(PalvineClient* client, CancellationToken token)
{
    const QPointer<MacInboxPreviewStore> self(this);
    const QPointer<PalvineClient> guardedClient(client);
    const std::optional<QString> account = signedInUser(client);
    if (m_account != account) {
        set(m_account, account);
        set(m_rows, QList<JSONValue>());
        set(m_loaded, false);
        set(m_failed, false);
        set(m_busy, false);
    }
    if (m_busy || !client) {
        publish();
        co_return;
    }
    set(m_busy, true);
    set(m_failed, false);
    set(m_slow, false);
    publish();

    std::exception_ptr failed;
    JSONValue answer;
    try {
        QMap<QString, QString> query;
        query.insert(QString::fromLatin1("locale"), NativeCopy::locale());
        answer = co_await client->requestJSON(QString::fromLatin1("api/native/v1/account/notifications"),
                                              QString::fromLatin1("GET"), std::nullopt, query, token);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failed) {
        if (!token.isCancelled() && signedInUser(guardedClient.data()) == account) {
            set(m_rows, answer[QString::fromLatin1("notifications")].array());
            set(m_loaded, true);
        }
    } else if (!isCancellation(failed) && m_account == account) {
        set(m_failed, true);
    }
    finish(account);
}

} // namespace palvine
