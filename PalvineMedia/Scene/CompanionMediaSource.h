#pragma once

#include <QCoro/QCoroTask>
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
};

} // namespace palvine
