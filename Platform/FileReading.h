#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

// The whole content of a file. Throws PlatformError when it cannot be opened or read.
QByteArray readWholeFile(const QString& path);
// The same on a worker thread, for callers on the main thread.
QCoro::Task<QByteArray> readWholeFileOffThread(QString path);

} // namespace palvine
