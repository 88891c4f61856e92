#include "PalvineKit/Settings/NativeUpdatesEmailSession.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

namespace {

JSONValue changeBody(bool value, bool planNotices)
{
    JSONValue::Object members;
    if (planNotices) {
        members.insert(QStringLiteral("planNotices"), JSONValue(value));
    } else {
        members.insert(QStringLiteral("subscribed"), JSONValue(value));
        members.insert(QStringLiteral("source"), JSONValue(QStringLiteral("settings")));
    }
    return JSONValue(members);
}

} // namespace

NativeUpdatesEmailSession::NativeUpdatesEmailSession(PalvineClient* client, QObject* parent)
    : QObject(parent), m_client(client)
{
}

void NativeUpdatesEmailSession::forget()
{
    if (!m_subscribed && !m_planNotices)
        return;
    m_subscribed.reset();
    m_planNotices.reset();
    emit changed();
}

QCoro::Task<void> NativeUpdatesEmailSession::sync(std::optional<bool> value, bool planNotices)
{
    if (m_busy)
        co_return;
    m_busy = true;
    m_error.reset();
    emit changed();
    const QPointer<NativeUpdatesEmailSession> self(this);
    PalvineClient* client = m_client;
    const QString path = QString::fromLatin1("api/updates/email");
    std::exception_ptr failure;
    std::optional<bool> subscribed;
    std::optional<bool> notices;
    try {
        std::optional<JSONValue> body;
        if (value)
            body = changeBody(*value, planNotices);
        const QString method = value ? QString::fromLatin1("PATCH") : QString::fromLatin1("GET");
        const JSONValue reply = co_await client->requestJSON(path, method, body);
        const QJsonValue confirmed = reply.qt().toObject().value(QString::fromLatin1("subscribed"));
        if (!confirmed.isBool())
            throw PalvineError::invalidResponse();
        subscribed = confirmed.toBool();
        const QJsonValue plan = reply.qt().toObject().value(QString::fromLatin1("planNotices"));
        if (plan.isBool())
            notices = plan.toBool();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (subscribed) {
        m_subscribed = subscribed;
        if (notices)
            m_planNotices = notices;
    } else if (failure && !isCancellation(failure)) {
        const char* key = value ? "ui.accountActionFailed" : "ui.accountLoadFailed";
        m_error = NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
    }
    m_busy = false;
    emit changed();
}

} // namespace palvine
