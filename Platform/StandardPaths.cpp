#include "Platform/StandardPaths.h"

#include "Platform/BundleInfo.h"
#include "Platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace palvine {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString home()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        throw PlatformError(QStringLiteral("No home folder: HOME is not an absolute path"));
    return QDir::cleanPath(home);
}

// An XDG base directory: the variable when it holds an absolute path (relative ones are invalid by
// the XDG rules), else the default below the home folder.
QString baseDirectory(const char* variable, const QString& defaultBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return home() + u'/' + defaultBelowHome;
}

// Makes the folder and its missing parents with mode 0700; existing folders are left as they are.
void makeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (info.exists() || info.isSymLink())
        throw PlatformError(QStringLiteral("Not a folder: %1").arg(path));
    const QString parent = info.path();
    if (parent != path)
        makeFolder(parent);
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) {
        ::chmod(native.constData(), 0700); // exactly 0700 whatever the umask
        return;
    }
    const int error = errno;
    if (error == EEXIST && QFileInfo(path).isDir())
        return; // made by someone else meanwhile
    throw PlatformError(QStringLiteral("Cannot create the folder %1: %2").arg(path, systemError(error)));
}

// A folder in a place others can write to (the system's temporary folder) must be ours and closed.
void checkPrivate(const QString& path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        throw PlatformError(QStringLiteral("Cannot inspect the folder %1: %2").arg(path, systemError(errno)));
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
        throw PlatformError(
            QStringLiteral("The folder %1 is not a folder owned by and private to this user").arg(path));
}

} // namespace

QString StandardPaths::applicationSupport()
{
    const QString path = baseDirectory("XDG_DATA_HOME", QStringLiteral(".local/share"));
    makeFolder(path);
    return path;
}

QString StandardPaths::caches()
{
    const QString path = baseDirectory("XDG_CACHE_HOME", QStringLiteral(".cache"));
    makeFolder(path);
    return path;
}

QString StandardPaths::temporary()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString path = QDir::isAbsolutePath(runtime)
                             ? QDir::cleanPath(runtime) + QStringLiteral("/palvine")
                             : QDir::tempPath() + QStringLiteral("/palvine-") + QString::number(::getuid());
    makeFolder(path);
    checkPrivate(path);
    return path;
}

QString StandardPaths::configuration()
{
    const QString path = baseDirectory("XDG_CONFIG_HOME", QStringLiteral(".config"));
    makeFolder(path);
    return path;
}

QString StandardPaths::folder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    makeFolder(clean);
    return clean;
}

QString StandardPaths::groupContainer()
{
    const std::optional<QString> group = BundleInfo::string(QStringLiteral("PalvineAppGroup"));
    if (!group)
        throw PlatformError(QStringLiteral("No application group is configured (PalvineAppGroup)"));
    return groupContainer(*group);
}

QString StandardPaths::groupContainer(const QString& group)
{
    if (group.isEmpty() || group == u"." || group == u".." || group.contains(u'/') || group.contains(QChar(0)))
        throw PlatformError(QStringLiteral("Not a usable application group name: \"%1\"").arg(group));
    const QString path = applicationSupport() + u'/' + group;
    makeFolder(path);
    return path;
}

} // namespace palvine
