#include "PalvineTransport/Stores/BoundedDownload.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/PlatformError.h"
#include "Platform/StandardPaths.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace palvine {

namespace {

bool startsWithAny(const std::optional<QString>& type, std::initializer_list<const char*> prefixes)
{
    if (!type)
        return false;
    for (const char* prefix : prefixes) {
        if (type->startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

void appendTo(QTemporaryFile& file, const QByteArray& chunk)
{
    if (file.write(chunk) != chunk.size())
        throw PlatformError(QStringLiteral("cannot write the download: %1").arg(file.errorString()));
}

} // namespace

std::optional<QString> mediaType(const HttpReply& response)
{
    const std::optional<QByteArray> header = response.header("Content-Type");
    if (!header)
        return std::nullopt;
    const QString type = QString::fromLatin1(header->split(';').first()).trimmed().toLower();
    if (type.isEmpty())
        return std::nullopt;
    return type;
}

bool acceptsAccountMediaResponse(const HttpReply& response)
{
    return response.status == 304 || startsWithAny(mediaType(response), {"image/", "video/", "audio/"});
}

bool acceptsPublicMediaResponse(const HttpReply& response)
{
    return startsWithAny(mediaType(response), {"image/", "video/"});
}

QCoro::Task<BoundedDownload> downloadBounded(QPointer<NetworkSession> session, QNetworkRequest request,
                                             qint64 maxBytes, QSet<int> statuses, ResponseTest accept,
                                             CancellationToken token)
{
    if (!session)
        throw CancellationError();
    // Private, and removed when this frame ends however it ends.
    QTemporaryFile file(StandardPaths::temporary() + QString::fromLatin1("/download-XXXXXX"));
    if (!file.open())
        throw PlatformError(QString::fromLatin1("cannot create a download file: %1").arg(file.errorString()));

    NetworkSession::Opened opened = co_await session->open(request, "GET", {}, token);
    QNetworkReply* reply = opened.reply.get();
    const HttpReply& head = opened.head;
    if (head.status == 0)
        throw PalvineError::invalidResponse();
    bool announcedKnown = false;
    const qint64 announced = head.header("Content-Length").value_or(QByteArray()).trimmed().toLongLong(&announcedKnown);
    if (announcedKnown && announced > maxBytes)
        throw PalvineError::oversizedStream();

    // The body goes to disk; reading stops as soon as it passes the limit.
    qint64 written = 0;
    for (;;) {
        token.checkCancelled();
        if (!opened.reply)
            throw URLError(URLError::cancelled);
        if (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(qMin<qint64>(reply->bytesAvailable(), 1 << 20));
            written += chunk.size();
            if (written > maxBytes)
                throw PalvineError::oversizedStream();
            appendTo(file, chunk);
            continue;
        }
        if (reply->isFinished())
            break;
        co_await ReplyChange(reply, token);
    }
    if (const auto failure = NetworkSession::transportFailure(reply, false))
        throw URLError(URLError::Code(*failure));
    if (!file.flush())
        throw PlatformError(QString::fromLatin1("cannot write the download: %1").arg(file.errorString()));

    const qint64 size = QFileInfo(file.fileName()).size();
    if (size > maxBytes)
        throw PalvineError::oversizedStream();
    if (!statuses.contains(head.status) || !accept || !accept(head))
        throw PalvineError::invalidResponse();
    token.checkCancelled();

    if (!file.seek(0))
        throw PlatformError(QString::fromLatin1("cannot read the download: %1").arg(file.errorString()));
    QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(QString::fromLatin1("cannot read the download: %1").arg(file.errorString()));
    if (data.size() > maxBytes)
        throw PalvineError::oversizedStream();
    BoundedDownload result{std::move(data), head};
    result.response.body.clear();
    co_return result;
}

QCoro::Task<BoundedDownload> downloadBounded(QPointer<NetworkSession> session, QNetworkRequest request,
                                             qint64 maxBytes, QString mediaTypePrefix, CancellationToken token)
{
    ResponseTest accept = [mediaTypePrefix](const HttpReply& response) {
        const std::optional<QString> type = mediaType(response);
        return type && type->startsWith(mediaTypePrefix.toLower());
    };
    return downloadBounded(std::move(session), std::move(request), maxBytes, QSet<int>{200}, std::move(accept),
                           std::move(token));
}

} // namespace palvine
