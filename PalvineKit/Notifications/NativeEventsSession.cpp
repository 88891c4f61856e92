#include "PalvineKit/Notifications/NativeEventsSession.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/EventEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QUuid>

namespace palvine {

NativeEventsSession::NativeEventsSession(PalvineClient* client, QString petID, std::optional<QString> initialEventID,
                                         UpdateEvents updateEvents, OnRead onRead, QObject* parent)
    : QObject(parent), m_client(client), m_petID(std::move(petID)), m_initialEventID(std::move(initialEventID)),
      m_updateEvents(std::move(updateEvents)), m_onRead(std::move(onRead)),
      m_dueAt(QDateTime::currentDateTimeUtc().addSecs(defaultDueSeconds)), m_newID(freshID())
{
}

QString NativeEventsSession::freshID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

std::optional<QDateTime> NativeEventsSession::readDate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    for (const auto format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime date = QDateTime::fromString(*text, format);
        if (date.isValid() && date.timeSpec() != Qt::LocalTime)
            return date;
    }
    return std::nullopt;
}

QString NativeEventsSession::copy(const char* key) const
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

void NativeEventsSession::start()
{
    m_start.start([this](TaskRun run) -> QCoro::Task<void> {
        co_await run(load(run.token()));
        if (m_initialEventID) {
            const QString initial = *m_initialEventID;
            co_await run(open(initial, run.token()));
        }
    });
}

void NativeEventsSession::stop()
{
    m_start.cancel();
}

bool NativeEventsSession::canSave() const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return !m_text.trimmed().isEmpty() && m_text.size() <= maximumTextLength && m_dueAt.isValid() && m_dueAt > now &&
           m_dueAt < now.addSecs(latestDueSeconds);
}

void NativeEventsSession::startComposing()
{
    m_text.clear();
    m_dueAt = QDateTime::currentDateTimeUtc().addSecs(defaultDueSeconds);
    m_notice.reset();
    m_composing = true;
    emit entryChanged();
    emit changed();
}

void NativeEventsSession::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit entryChanged();
}

void NativeEventsSession::setDueAt(const QDateTime& dueAt)
{
    if (m_dueAt == dueAt)
        return;
    m_dueAt = dueAt;
    emit entryChanged();
}

void NativeEventsSession::setComposing(bool composing)
{
    if (m_composing == composing)
        return;
    m_composing = composing;
    emit changed();
}

QCoro::Task<void> NativeEventsSession::load(CancellationToken token)
{
    if (m_loading || !m_client)
        co_return;
    const QPointer<NativeEventsSession> self(this);
    m_loading = true;
    m_failed = false;
    emit changed();
    std::exception_ptr failed;
    NativeEventSummary summary;
    try {
        summary = co_await m_client->events().summary(m_petID, true, token);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failed && !token.isCancelled()) {
        m_summary = summary;
        if (m_updateEvents)
            m_updateEvents(summary, m_petID);
    } else if (failed && !isCancellation(failed)) {
        m_failed = true;
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<void> NativeEventsSession::open(QString eventID, CancellationToken token)
{
    if (m_busy || !m_client)
        co_return;
    const QPointer<NativeEventsSession> self(this);
    m_busy = true;
    m_notice.reset();
    m_selected.reset();
    emit changed();
    std::exception_ptr failed;
    NativeEventDetail detail;
    try {
        detail = co_await m_client->events().detail(m_petID, eventID, true, token);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failed) {
        if (!token.isCancelled()) {
            m_selected = detail;
            m_composing = false;
            if (detail.task) {
                m_text = detail.task->text;
                const std::optional<QString> due = detail.task->dueAt;
                m_dueAt = readDate(due).value_or(QDateTime::currentDateTimeUtc().addSecs(defaultDueSeconds));
                emit entryChanged();
            }
        }
    } else if (!isCancellation(failed)) {
        const auto error = palvineError(failed);
        const bool missing = error && error->kind() == PalvineError::Kind::server && error->status() == 404;
        m_notice = copy(missing ? "native.sourceMissing" : "native.unavailable");
        emit changed();
        co_await load(token);
        if (!self)
            co_return;
    }
    m_busy = false;
    emit changed();
}

QCoro::Task<void> NativeEventsSession::save(QString id)
{
    if (!canSave() || m_busy || !m_client)
        co_return;
    PalvineClient* client = m_client;
    const QString pet = m_petID;
    const QString text = m_text;
    const QDateTime due = m_dueAt;
    const QString locale = NativeCopy::locale();
    Step request = [client, pet, id, text, due, locale]() -> QCoro::Task<void> {
        co_await client->tasks().createReminder(pet, id, text, due, locale);
    };
    Step applied = [this]() -> QCoro::Task<void> {
        m_selected.reset();
        m_composing = false;
        m_text.clear();
        m_newID = freshID();
        m_notice = copy("native.eventSaved");
        emit entryChanged();
        emit changed();
        co_return;
    };
    co_await change(std::move(request), std::move(applied));
}

QCoro::Task<void> NativeEventsSession::cancel(QString taskID)
{
    if (m_busy || !m_client)
        co_return;
    PalvineClient* client = m_client;
    const QString pet = m_petID;
    Step request = [client, pet, taskID]() -> QCoro::Task<void> { co_await client->tasks().remove(pet, taskID); };
    Step applied = [this]() -> QCoro::Task<void> {
        m_selected.reset();
        m_notice = copy("native.eventSaved");
        emit changed();
        co_return;
    };
    co_await change(std::move(request), std::move(applied));
}

QCoro::Task<void> NativeEventsSession::markRead(QString eventID)
{
    if (m_busy || !m_client)
        co_return;
    PalvineClient* client = m_client;
    const QString pet = m_petID;
    Step request = [client, pet, eventID]() -> QCoro::Task<void> { co_await client->events().markRead(pet, eventID); };
    Step applied = [this]() -> QCoro::Task<void> {
        m_selected.reset();
        emit changed();
        if (m_onRead) {
            const OnRead onRead = m_onRead;
            co_await onRead();
        }
    };
    co_await change(std::move(request), std::move(applied));
}

QCoro::Task<void> NativeEventsSession::change(Step request, Step applied)
{
    const QPointer<NativeEventsSession> self(this);
    m_busy = true;
    m_notice.reset();
    emit changed();
    std::exception_ptr failed;
    try {
        QCoro::Task<void> sent = request();
        co_await std::move(sent);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failed) {
        QCoro::Task<void> applying = applied();
        co_await std::move(applying);
        if (!self)
            co_return;
        co_await load();
        if (!self)
            co_return;
    } else if (!isCancellation(failed)) {
        m_notice = copy("native.eventFailed");
    }
    m_busy = false;
    emit changed();
}

} // namespace palvine
