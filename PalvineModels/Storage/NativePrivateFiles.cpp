#include "PalvineModels/Storage/NativePrivateFiles.h"

#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"

namespace palvine {

void NativePrivateFiles::write(const QByteArray& data, const QString& path)
{
    PrivateFile::write(data, path);
}

void NativePrivateFiles::write(const QByteArray& data, const QUrl& url)
{
    if (!url.isLocalFile())
        throw PlatformError(QStringLiteral("private files are written to file addresses only"));
    PrivateFile::write(data, url.toLocalFile());
}

} // namespace palvine
