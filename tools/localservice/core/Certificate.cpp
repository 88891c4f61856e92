#include "tools/localservice/core/Certificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace palvine::localservice {

namespace {

std::optional<Certificate> fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<Certificate> Certificate::create(const QString& folder, QString* error)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return fail(error, QStringLiteral("openssl is not installed"));
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create %1").arg(folder));

    Certificate made;
    made.certificatePath = QDir(folder).filePath(QStringLiteral("certificate.pem"));
    made.keyPath = QDir(folder).filePath(QStringLiteral("key.pem"));

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(openssl,
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("7"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=Palvine local service"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,IP:127.0.0.2,DNS:localhost"), QStringLiteral("-addext"),
                   QStringLiteral("extendedKeyUsage=serverAuth"), QStringLiteral("-keyout"), made.keyPath,
                   QStringLiteral("-out"), made.certificatePath});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return fail(error, QStringLiteral("openssl did not finish: %1").arg(process.errorString()));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(error, QStringLiteral("openssl failed: %1").arg(QString::fromLocal8Bit(process.readAll())));

    QFile certificateFile(made.certificatePath);
    QFile keyFile(made.keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read the new certificate in %1").arg(folder));
    made.certificate = QSslCertificate(certificateFile.readAll(), QSsl::Pem);
    made.key = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (made.certificate.isNull() || made.key.isNull())
        return fail(error, QStringLiteral("openssl wrote a certificate or key that does not load"));
    return made;
}

} // namespace palvine::localservice
