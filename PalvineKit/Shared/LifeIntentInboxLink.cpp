#include "PalvineKit/Shared/LifeIntentInboxLink.h"

#include "PalvineModels/Coding/CodingError.h"
#include "Platform/Log.h"

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logLifeIntents, "desktop", "lifeIntents")

LocalMood localMood(IntentMood mood)
{
    switch (mood) {
    case IntentMood::veryLow:
        return LocalMood::veryLow;
    case IntentMood::low:
        return LocalMood::low;
    case IntentMood::neutral:
        return LocalMood::neutral;
    case IntentMood::good:
        return LocalMood::good;
    case IntentMood::great:
        return LocalMood::great;
    }
    return LocalMood::neutral;
}

IntentMood intentMood(LocalMood mood)
{
    switch (mood) {
    case LocalMood::veryLow:
        return IntentMood::veryLow;
    case LocalMood::low:
        return IntentMood::low;
    case LocalMood::neutral:
        return IntentMood::neutral;
    case LocalMood::good:
        return IntentMood::good;
    case LocalMood::great:
        return IntentMood::great;
    }
    return IntentMood::neutral;
}

} // namespace

LifeIntentInboxLink::LifeIntentInboxLink(LifeIntentInbox& inbox, QObject* parent) : QObject(parent), m_inbox(inbox) {}

template <typename Operation> auto LifeIntentInboxLink::recovering(Operation operation)
{
    try {
        return operation();
    } catch (const DecodingError& error) {
        qCWarning(logLifeIntents) << "life_intents_unreadable moved_aside error=" << error.message();
        m_inbox.moveAsideUnreadableArchive();
    }
    return operation();
}

LifeIntentAction LifeIntentInboxLink::action(const LifeIntentRequest& request)
{
    if (request.kind == LifeIntentRequest::Kind::logMood)
        return LifeIntentAction::logMood(localMood(request.mood));
    return LifeIntentAction::askCompanion(request.text);
}

LifeIntentRequest LifeIntentInboxLink::request(const LifeIntentAction& action)
{
    if (action.action == LifeIntentAction::Case::logMood)
        return LifeIntentRequest{LifeIntentRequest::Kind::logMood, std::nullopt, intentMood(action.mood)};
    return LifeIntentRequest{LifeIntentRequest::Kind::askCompanion, action.text, IntentMood::neutral};
}

void LifeIntentInboxLink::setAccount(const std::optional<QString>& accountID)
{
    if (accountID == m_account && m_inbox.activeAccount() == accountID)
        return;
    const std::optional<QString> leaving = m_account;
    m_account = accountID;
    m_inbox.setActiveAccount(accountID);
    if (leaving && !accountID)
        recovering([&] { m_inbox.forgetLocalData(leaving); });
    if (m_account &&
        (!recovering([&] { return m_inbox.pending(m_account); }).isEmpty() || !m_inbox.pending(std::nullopt).isEmpty()))
        emit intentsWaiting();
}

void LifeIntentInboxLink::enqueue(const LifeIntentRequest& request)
{
    const LifeIntentAction queued = action(request);
    recovering([&] { m_inbox.enqueue(queued); });
    if (m_account)
        emit intentsWaiting();
}

QList<LifeIntentRequest> LifeIntentInboxLink::takePending()
{
    QList<LifeIntentRequest> requests;
    if (!m_account)
        return requests;
    // What was asked while nobody was signed in is the signed-in person's now.
    for (const std::optional<QString>& owner : {std::optional<QString>(), m_account}) {
        const QList<PendingLifeIntent> pending = recovering([&] { return m_inbox.pending(owner); });
        for (const PendingLifeIntent& intent : pending) {
            m_inbox.acknowledge(intent.id, owner);
            requests.append(request(intent.action));
        }
    }
    return requests;
}

} // namespace palvine
