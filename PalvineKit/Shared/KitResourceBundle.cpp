#include "PalvineKit/Shared/KitResourceBundle.h"

#include "Platform/Log.h"

#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace palvine {

PALVINE_LOG_CATEGORY(lcResources, "kit", "Resources")

namespace {

bool plain(const QString& part, bool mayBeEmpty)
{
    if (part.isEmpty())
        return mayBeEmpty;
    return part != QLatin1String(".") && part != QLatin1String("..") && !part.contains(QLatin1Char('/')) &&
           !part.contains(QLatin1Char('\\'));
}

// Each missing file is told once, not at every paint.
void reportMissing(const QString& path)
{
    static QMutex mutex;
    static QSet<QString> told;
    const QMutexLocker lock(&mutex);
    if (!told.contains(path)) {
        told.insert(path);
        qCInfo(lcResources) << "event=resource_missing path=" << path;
    }
}

} // namespace

std::optional<QString> KitResourceBundle::path(const QString& name, const QString& extension,
                                               const QString& subdirectory)
{
    if (!plain(name, false) || !plain(extension, true) || !plain(subdirectory, true))
        return std::nullopt;
    QString path = root + QLatin1Char('/');
    if (!subdirectory.isEmpty())
        path += subdirectory + QLatin1Char('/');
    path += name;
    if (!extension.isEmpty())
        path += QLatin1Char('.') + extension;
    if (!QFileInfo(path).isFile()) {
        reportMissing(path);
        return std::nullopt;
    }
    return path;
}

} // namespace palvine
