#include "Platform/FileReading.h"

#include "Platform/PlatformError.h"

#include <QFile>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace palvine {

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

QCoro::Task<QByteArray> readWholeFileOffThread(QString path)
{
    // The worker's failure travels back through the future as the same exception.
    QFuture<QByteArray> reading = QtConcurrent::run(readWholeFile, path);
    co_return co_await std::move(reading);
}

} // namespace palvine
