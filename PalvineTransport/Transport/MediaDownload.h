#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

// Reading media answers without ever holding more than a fixed number of bytes (into memory here, to a
// temporary file in downloadBounded), and the checks their heads go through.
class MediaDownload {
public:
    MediaDownload() = delete;

    // The answer's media type: its Content-Type without parameters, trimmed and in lower case; absent
    // when the header is missing or empty.
    static std::optional<QString> mediaType(const HttpReply& head);
    // Whether the media type is present and begins with `prefix`.
    static bool hasMediaTypePrefix(const HttpReply& head, const QString& prefix);
    // The announced body length; -1 when the answer announces none.
    static qint64 announcedLength(const HttpReply& head);

    // Reads the rest of an opened answer, handing its bytes to `sink` in order, until the end or until the
    // body would pass `cap`: then it stops reading, before the bytes past the cap, and answers false. A
    // transport failure throws URLError, cancellation CancellationError. Every bounded read is this one.
    using Sink = std::function<void(const QByteArray&)>;
    static QCoro::Task<bool> readWithin(NetworkSession::Opened opened, qint64 cap, Sink sink, CancellationToken token);

    // Reads the rest of an opened answer. Fails with PalvineError::oversizedStream as soon as the body
    // would pass `cap` (a body of exactly `cap` bytes is accepted); a transport failure throws URLError,
    // cancellation CancellationError.
    static QCoro::Task<QByteArray> readBody(NetworkSession::Opened opened, qint64 cap, CancellationToken token);

    // The same, but a body over `cap` is reported rather than thrown, so that the caller can make its
    // session checks first. The bytes past the cap are never read.
    struct Collected {
        QByteArray body;
        bool exceeded = false;
    };
    static QCoro::Task<Collected> collect(NetworkSession::Opened opened, qint64 cap, CancellationToken token);
};

} // namespace palvine
