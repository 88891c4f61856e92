#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace palvine {

// The one routine with which local stores write their files: atomically, readable by the owner only.
class NativePrivateFiles {
public:
    NativePrivateFiles() = delete;

    // Throws PlatformError from the step that failed; the old file then stays as it was.
    static void write(const QByteArray& data, const QString& path);
    // The same for a file address; any other address is refused with PlatformError.
    static void write(const QByteArray& data, const QUrl& url);
};

} // namespace palvine
