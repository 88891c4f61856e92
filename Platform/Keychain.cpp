#include "Platform/Keychain.h"

#include "Platform/KeychainError.h"
#include "Platform/Log.h"

#include <QCoro/QCoroSignal>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logKeychain, "Platform", "Keychain")

qint32 statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return 0;
    case QKeychain::EntryNotFound:
        return KeychainError::itemNotFound;
    case QKeychain::AccessDeniedByUser:
        return KeychainError::userCanceled;
    case QKeychain::AccessDenied:
        return KeychainError::accessDenied;
    case QKeychain::NoBackendAvailable:
        return KeychainError::notAvailable;
    case QKeychain::NotImplemented:
        return KeychainError::unimplemented;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return KeychainError::internalFailure;
}

// One keychain job. A job still talking to the Secret Service when its caller goes away deletes
// itself once it ends, so the service's answer never reaches a deleted job.
template <typename Job> class JobRun {
public:
    JobRun(const QString& service, const QString& account) : m_job(new Job(service))
    {
        m_job->setAutoDelete(false);
        m_job->setInsecureFallback(false);
        m_job->setKey(account);
    }
    ~JobRun()
    {
        if (m_finished)
            m_job->deleteLater();
        else
            m_job->setAutoDelete(true);
    }
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    Job* operator->() const { return m_job; }

    QCoro::Task<void> finish()
    {
        // Started from the event loop, after the wait below is connected, so no answer is missed.
        QTimer::singleShot(0, m_job, [job = m_job] { job->start(); });
        co_await qCoro(m_job, &QKeychain::Job::finished);
        m_finished = true;
    }

    KeychainError error(const char* operation) const
    {
        const qint32 status = statusOf(m_job->error());
        qCWarning(logKeychain) << operation << "failed service=" << m_job->service() << "account=" << m_job->key()
                               << "status=" << status << "error=" << m_job->errorString();
        return KeychainError(status,
                             QStringLiteral("Keychain %1 failed for service \"%2\", account \"%3\": %4")
                                 .arg(QLatin1String(operation), m_job->service(), m_job->key(), m_job->errorString()));
    }

private:
    Job* m_job;
    bool m_finished = false;
};

} // namespace

QCoro::Task<std::optional<QByteArray>> Keychain::read(QString service, QString account)
{
    JobRun<QKeychain::ReadPasswordJob> job(service, account);
    co_await job.finish();
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw job.error("read");
    co_return job->binaryData();
}

QCoro::Task<void> Keychain::write(QString service, QString account, QByteArray secret)
{
    JobRun<QKeychain::WritePasswordJob> job(service, account);
    job->setBinaryData(secret);
    co_await job.finish();
    if (job->error() != QKeychain::NoError)
        throw job.error("write");
}

QCoro::Task<void> Keychain::remove(QString service, QString account)
{
    JobRun<QKeychain::DeletePasswordJob> job(service, account);
    co_await job.finish();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw job.error("delete");
}

} // namespace palvine
