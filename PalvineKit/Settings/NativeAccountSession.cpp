#include "PalvineKit/Settings/NativeAccountSession.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/UploadEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QJsonObject>
#include <QPointer>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

QString accountPath()
{
    return QStringLiteral("api/native/v1/account");
}

QString patchMethod()
{
    return QStringLiteral("PATCH");
}

JSONValue object(const QString& key, const JSONValue& value)
{
    JSONValue::Object members;
    members.insert(key, value);
    return JSONValue(members);
}

} // namespace

NativeAccountSession::NativeAccountSession(PalvineClient* client, QObject* parent) : QObject(parent), m_client(client)
{
}

void NativeAccountSession::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

void NativeAccountSession::setDeletionWord(const QString& word)
{
    if (m_deletionWord == word)
        return;
    m_deletionWord = word;
    emit changed();
}

void NativeAccountSession::clearExported()
{
    if (!m_exported)
        return;
    m_exported.reset();
    emit changed();
}

QString NativeAccountSession::profileText(const QString& member) const
{
    return m_value[QStringLiteral("profile")][member].string();
}

NativeAccountIdentity NativeAccountSession::identity() const
{
    return {profileText(QStringLiteral("name")), profileText(QStringLiteral("email")), NativeCopy::locale()};
}

bool NativeAccountSession::hasChanges() const
{
    return !m_value.isNull() && m_name.trimmed() != identity().editableName;
}

bool NativeAccountSession::begin(qint64* epoch)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_error.reset();
    *epoch = m_epoch;
    emit changed();
    return true;
}

void NativeAccountSession::finish(qint64 epoch, const std::exception_ptr& failure, const char* failureKey)
{
    if (epoch != m_epoch)
        return; // the reset that moved the epoch on already cleared busy
    if (failure && !isCancellation(failure))
        m_error = copy(failureKey);
    m_busy = false;
    emit changed();
}

void NativeAccountSession::setValue(JSONValue value)
{
    if (m_value == value)
        return;
    m_value = std::move(value);
    emit changed();
}

void NativeAccountSession::replaceProfile(const JSONValue& answer)
{
    JSONValue::Object record = m_value.object();
    record.insert(QStringLiteral("profile"), answer[QStringLiteral("profile")]);
    setValue(JSONValue(record));
}

QCoro::Task<void> NativeAccountSession::load()
{
    qint64 epoch = 0;
    if (!begin(&epoch))
        co_return;
    const QPointer<NativeAccountSession> self(this);
    PalvineClient* client = m_client;
    const QString typed = m_name;
    const bool hadChanges = hasChanges();
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        const QString method = QString::fromLatin1("GET");
        answer = co_await client->requestJSON(accountPath(), method);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer && epoch == m_epoch) {
        setValue(*answer);
        // An unsaved edit, or a name typed while the load ran, is never overwritten.
        if (!hadChanges && m_name == typed)
            setName(identity().editableName);
    }
    finish(epoch, failure, "ui.accountLoadFailed");
}

QCoro::Task<void> NativeAccountSession::saveName()
{
    if (m_name.trimmed().isEmpty() || m_name.size() > maximumNameLength)
        co_return;
    qint64 epoch = 0;
    if (!begin(&epoch))
        co_return;
    const QPointer<NativeAccountSession> self(this);
    PalvineClient* client = m_client;
    const JSONValue body = object(QString::fromLatin1("name"), JSONValue(m_name));
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        answer = co_await client->requestJSON(accountPath(), patchMethod(), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer && epoch == m_epoch)
        replaceProfile(*answer);
    finish(epoch, failure, "account.form.save_failed");
}

QCoro::Task<void> NativeAccountSession::setAvatar(std::optional<QByteArray> data)
{
    qint64 epoch = 0;
    if (!begin(&epoch))
        co_return;
    const QPointer<NativeAccountSession> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        JSONValue image;
        if (data) {
            const JSONValue uploaded = co_await client->uploads().uploadAvatar(*data);
            if (!self || epoch != m_epoch)
                co_return;
            image = uploaded[QString::fromLatin1("data")][QString::fromLatin1("url")];
            // An upload without an address must never become a removal.
            if (image.string().isEmpty())
                throw PalvineError::invalidResponse();
        }
        const JSONValue body = object(QString::fromLatin1("image"), image);
        answer = co_await client->requestJSON(accountPath(), patchMethod(), body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer && epoch == m_epoch)
        replaceProfile(*answer);
    finish(epoch, failure, "account.form.upload_failed");
}

QCoro::Task<void> NativeAccountSession::exportData()
{
    qint64 epoch = 0;
    if (!begin(&epoch))
        co_return;
    const QPointer<NativeAccountSession> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await client->accountExport();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (bytes && epoch == m_epoch && m_exported != bytes) {
        m_exported = bytes;
        emit changed();
    }
    finish(epoch, failure, "native.eventFailed");
}

QCoro::Task<bool> NativeAccountSession::deleteAccount()
{
    if (m_busy || m_deletionWord.trimmed() != copy("account.delete.confirm_word"))
        co_return false;
    qint64 epoch = 0;
    begin(&epoch);
    const QPointer<NativeAccountSession> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    bool deleted = false;
    try {
        const QString path = QString::fromLatin1("api/auth/delete-user");
        const QString method = QString::fromLatin1("POST");
        const JSONValue empty = JSONValue(JSONValue::Object());
        const JSONValue answer = co_await client->requestJSON(path, method, empty);
        deleted = answer[QString::fromLatin1("success")].boolean();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (deleted && epoch == m_epoch) {
        reset();
        co_return true;
    }
    if (epoch == m_epoch) {
        if (failure && !isCancellation(failure))
            m_error = deletionFailureText(failure);
        m_busy = false;
        emit changed();
    }
    co_return false;
}

void NativeAccountSession::reset()
{
    ++m_epoch;
    m_busy = false;
    m_value = JSONValue();
    m_exported.reset();
    m_name.clear();
    m_deletionWord.clear();
    m_error.reset();
    emit changed();
}

QString NativeAccountSession::deletionFailureText(const std::exception_ptr& failure)
{
    QString code;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const PalvineError& error) {
        if (error.kind() == PalvineError::Kind::server) {
            const std::optional<JSONValue> body = JSONValue::decodeIfValid(error.body().toUtf8());
            if (body)
                code = (*body)[QStringLiteral("code")].string().toLower();
        }
    } catch (...) {
    }
    if (code == QLatin1String("royalties_pending") || code == QLatin1String("session_expired"))
        return NativeCopy::text(QStringLiteral("account.delete.errors.") + code, NativeCopy::locale());
    return copy("account.delete.errors.failed");
}

} // namespace palvine
