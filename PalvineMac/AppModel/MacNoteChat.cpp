#include "PalvineMac/AppModel/MacNoteChat.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/EventEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

namespace {

std::optional<QString> accountOf(const MacAppModel& model)
{
    return model.user() ? std::optional<QString>(model.user()->id) : std::nullopt;
}

std::optional<MacCompanion> companionWithID(const MacAppModel& model, const QString& id)
{
    for (const MacCompanion& companion : model.companions()) {
        if (companion.id() == id)
            return companion;
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<bool> MacNoteChat::open(QString petID, std::optional<QString> eventID)
{
    MacAppModel& model = m_model;
    const QPointer<MacAppModel> self(&model);
    if (!model.authenticated() || !model.user())
        co_return false;
    const QString account = model.user()->id;
    if (!companionWithID(model, petID))
        co_return false;
    bool marked = true;
    if (eventID) {
        try {
            co_await model.client().events().markRead(petID, *eventID);
        } catch (...) {
            // The conversation still opens; only the answer says the event stays unread.
            marked = false;
        }
        if (!self)
            co_return false;
    }
    if (accountOf(model) != account)
        co_return false;
    if (model.selectedID() != petID) {
        if (const std::optional<MacCompanion> companion = companionWithID(model, petID)) {
            co_await model.openCompanion(*companion);
            if (!self)
                co_return false;
        }
    }
    if (accountOf(model) != account || model.selectedID() != petID)
        co_return false;
    model.requests().setNoteChatRequest(MacWindowRequests::NoteChatRequest{QUuid::createUuid(), account, petID});
    co_await refreshHistory(petID);
    co_return marked;
}

QCoro::Task<void> MacNoteChat::refreshHistory(QString petID)
{
    MacAppModel& model = m_model;
    const QPointer<MacAppModel> self(&model);
    if (model.selectedID() != petID || model.sending())
        co_return;
    const QString engineID = model.engineID();
    std::exception_ptr failure;
    std::optional<QList<ChatMessage>> history;
    try {
        QList<ChatMessage> read = co_await model.client().chatHistory().messages(petID);
        history = std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (history) {
        // A history of another opening, another companion or a turn being sent is dropped.
        if (model.engineID() == engineID && model.selectedID() == petID && !model.sending())
            model.setMessages(std::move(*history));
        co_return;
    }
    if (isCancellation(failure) || model.engineID() != engineID)
        co_return;
    model.setError(NativeCopy::text("shell.reply_received_history_could_not_refresh"));
}

} // namespace palvine
