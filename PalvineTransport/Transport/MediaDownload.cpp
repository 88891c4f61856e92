#include "PalvineTransport/Transport/MediaDownload.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/URLError.h"

namespace palvine {

std::optional<QString> MediaDownload::mediaType(const HttpReply& head)
{
    const std::optional<QByteArray> contentType = head.header("Content-Type");
    if (!contentType)
        return std::nullopt;
    const qsizetype end = contentType->indexOf(';');
    const QString type = QString::fromLatin1(end < 0 ? *contentType : contentType->left(end)).trimmed().toLower();
    if (type.isEmpty())
        return std::nullopt;
    return type;
}

bool MediaDownload::hasMediaTypePrefix(const HttpReply& head, const QString& prefix)
{
    const std::optional<QString> type = mediaType(head);
    return type && type->startsWith(prefix);
}

qint64 MediaDownload::announcedLength(const HttpReply& head)
{
    const std::optional<QByteArray> length = head.header("Content-Length");
    if (!length)
        return -1;
    bool valid = false;
    const qint64 value = length->trimmed().toLongLong(&valid);
    return valid && value >= 0 ? value : -1;
}

QCoro::Task<bool> MediaDownload::readWithin(NetworkSession::Opened opened, qint64 cap, Sink sink,
                                            CancellationToken token)
{
    QNetworkReply* reply = opened.reply.get();
    qint64 received = 0;
    for (;;) {
        token.checkCancelled();
        if (!opened.reply)
            throw URLError(URLError::cancelled);
        if (const qint64 available = reply->bytesAvailable(); available > 0) {
            if (received + available > cap)
                co_return false; // dropping the reply aborts the rest
            const QByteArray chunk = reply->readAll();
            received += chunk.size();
            sink(chunk);
            continue;
        }
        if (reply->isFinished())
            break;
        co_await ReplyChange(reply, token);
    }
    if (const auto failure = NetworkSession::transportFailure(reply, false))
        throw URLError(URLError::Code(*failure));
    co_return true;
}

QCoro::Task<MediaDownload::Collected> MediaDownload::collect(NetworkSession::Opened opened, qint64 cap,
                                                             CancellationToken token)
{
    Collected collected;
    Sink append = [&collected](const QByteArray& chunk) { collected.body += chunk; };
    QCoro::Task<bool> reading = readWithin(std::move(opened), cap, std::move(append), std::move(token));
    if (!co_await std::move(reading)) {
        collected.body.clear();
        collected.exceeded = true;
    }
    co_return collected;
}

QCoro::Task<QByteArray> MediaDownload::readBody(NetworkSession::Opened opened, qint64 cap, CancellationToken token)
{
    Collected collected = co_await collect(std::move(opened), cap, token);
    if (collected.exceeded)
        throw PalvineError::oversizedStream();
    co_return std::move(collected.body);
}

} // namespace palvine
