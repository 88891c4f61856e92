#include "PalvineKit/Today/NativeTodaySession.h"

#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/TodayEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Log.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTimeZone>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logToday, "com.palvine.native", "Today")

QString dayText(QDate day)
{
    return day.toString(Qt::ISODate);
}

} // namespace

NativeTodaySession::NativeTodaySession(PalvineClient* client, QString petID, Offset offset, QObject* parent)
    : QObject(parent), m_client(client), m_petID(std::move(petID)), m_offset(std::move(offset))
{
    if (!m_offset)
        m_offset = &NativeTodaySession::minutesWest;
}

NativeTodaySession::~NativeTodaySession()
{
    // Work that resumes inside the cancellation finds a newer epoch and touches nothing.
    m_epoch = QUuid::createUuid();
    m_cancel.cancel();
}

qint64 NativeTodaySession::minutesWest()
{
    return -qint64(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTime())) / 60;
}

std::function<QDate()>& NativeTodaySession::currentDay()
{
    static std::function<QDate()> day = [] { return QDate::currentDate(); };
    return day;
}

QString NativeTodaySession::cacheFile(const QString& petID)
{
    // The identifier becomes a file name only in a form that cannot leave the folder.
    const QString name = QString::fromLatin1(petID.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
    return StandardPaths::caches() + u'/' + QLatin1String(PalvineClient::todayCacheFolder) + u'/' + name +
           QStringLiteral(".json");
}

void NativeTodaySession::readCache()
{
    try {
        QFile file(cacheFile(m_petID));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const std::optional<JSONValue> entry = JSONValue::decodeIfValid(file.readAll());
        if (!entry || (*entry)["day"].string() != dayText(currentDay()()))
            return;
        m_today = (*entry)["today"];
        m_progress = (*entry)["progress"];
    } catch (const std::exception&) {
        // No cache folder: the service's answer is all there is.
    }
}

void NativeTodaySession::writeCache() const
{
    try {
        const QString path = cacheFile(m_petID);
        StandardPaths::folder(path.left(path.lastIndexOf(u'/')));
        JSONValue::Object entry;
        entry.insert(QStringLiteral("day"), JSONValue(dayText(currentDay()())));
        entry.insert(QStringLiteral("today"), m_today.setting(QStringLiteral("opener"), JSONValue()));
        entry.insert(QStringLiteral("progress"), m_progress);
        PrivateFile::write(JSONValue(entry).data(), path);
    } catch (const std::exception& error) {
        // A full disk costs only the copy for the next opening.
        qCInfo(logToday) << "event=today_cache_write_failed error=" << error.what();
    }
}

void NativeTodaySession::cancel()
{
    m_epoch = QUuid::createUuid();
    m_cancel.cancel();
    m_cancel = CancellationSource();
    if (m_busy) {
        m_busy = false;
        emit changed();
    }
}

QCoro::Task<void> NativeTodaySession::load()
{
    if (m_busy)
        co_return;
    if (m_today.isNull())
        readCache();
    m_busy = true;
    m_error.reset();
    emit changed();
    const QPointer<NativeTodaySession> self(this);
    const QUuid epoch = m_epoch;
    const CancellationToken token = m_cancel.token();
    PalvineClient* client = m_client;
    const QString petID = m_petID;
    const auto holds = [&] { return self && m_epoch == epoch && !token.isCancelled(); };
    try {
        const NativeCapabilities capabilities = co_await client->capabilities(token);
        if (!holds())
            co_return;
        m_enabled = capabilities.features.bond;
        if (*m_enabled) {
            const qint64 offset = m_offset();
            const QString locale = NativeCopy::locale();
            const TodayEndpoints endpoints(*client);
            // Both requests are under way before either is awaited.
            QCoro::Task<JSONValue> today = endpoints.today(petID, offset, locale, token);
            QCoro::Task<JSONValue> progress = endpoints.progress(petID, offset, locale, token);
            JSONValue page = co_await std::move(today);
            const JSONValue bond = co_await std::move(progress);
            if (!holds())
                co_return;
            if (page["opener"].isNull() && !m_today["opener"].isNull())
                page = page.setting(QString::fromLatin1("opener"), m_today["opener"]);
            m_today = page;
            m_progress = bond;
            writeCache();
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || m_epoch != epoch)
            co_return;
        if (!isCancellation(error))
            m_error = nativeErrorNotice(error);
    }
    if (!self || m_epoch != epoch)
        co_return;
    m_busy = false;
    emit changed();
}

} // namespace palvine
