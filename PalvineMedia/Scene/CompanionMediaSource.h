#pragma once

#include "PalvineMedia/Touch/TouchMatte.h"
#include "Platform/PlatformError.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QString>
#include <QUrl>

#include <optional>

namespace palvine {

// Where the playback core's loads get local files of the service's media and their digests; the
// application's scene media answers it over the media cache.
class CompanionMediaSource {
public:
    virtual ~CompanionMediaSource() = default;
    // A local file holding the media at `address`; may download. Throws when it cannot.
    virtual QCoro::Task<QUrl> localFile(QString address) = 0;
    // The file's SHA-256 as 64 lower-case hex digits, or absent.
    virtual QCoro::Task<std::optional<QString>> digest(QUrl file) = 0;
    // The touch matte in the image file; throws when it does not read.
    virtual QCoro::Task<TouchMatte> touchMatte(QUrl file)
    {
        QFile reader(file.toLocalFile());
        if (!reader.open(QIODevice::ReadOnly))
            throw PlatformError(QString::fromLatin1("fileReadCorruptFile"));
        co_return TouchMatte::fromImageData(reader.readAll());
    }
};

} // namespace palvine
