#pragma once

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

namespace palvine::test {

// The permission bits of a file or folder, without following a final symbolic link; 0 when it is missing.
inline mode_t fileMode(const QString& path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Every folder below root that is not 0700 and every other entry that is not 0600, with its mode, as
// "path 0755": empty when everything below root is private.
inline QStringList notPrivateBelow(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool folder = it.fileInfo().isDir() && !it.fileInfo().isSymLink();
        const mode_t mode = fileMode(path);
        if (mode != (folder ? 0700u : 0600u))
            found.append(path.mid(root.size() + 1) + QStringLiteral(" 0") + QString::number(mode, 8));
    }
    return found;
}

} // namespace palvine::test
