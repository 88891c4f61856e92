#pragma once

#include <QByteArray>
#include <QString>

namespace palvine {

// Writes files that only their owner may read. The bytes go to a temporary file in the target's folder
// that is created with mode 0600, are flushed to disk and then renamed over the target, so the target
// is always either the old file or the whole new one and is never readable by others, not even briefly.
class PrivateFile {
public:
    PrivateFile() = delete;

    // Throws PlatformError naming the failed step; on failure the old file is left as it was.
    static void write(const QByteArray& data, const QString& path);

    // Makes an empty file with mode 0600 when none is there, and closes an existing one to others
    // (0600) without touching its contents. For files another writer replaces in place (QSaveFile keeps
    // the mode of the file it replaces). Throws PlatformError.
    static void create(const QString& path);
};

} // namespace palvine
