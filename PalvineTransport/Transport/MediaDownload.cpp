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

QCoro::Task<MediaDownload::Collected> MediaDownload::collect(NetworkSession::Opened opened, qint64 cap,
                                                             CancellationToken token)
{
    Collected collected;
    QNetworkReply* reply = opened.reply.get();
    for (;;) {
        token.checkCancelled();
        if (!opened.reply)
            throw URLError(URLError::cancelled);
        if (reply->bytesAvailable() > 0) {
            if (collected.body.size() + reply->bytesAvailable() > cap) {
                collected.body.clear();
                collected.exceeded = true;
                co_return collected; // dropping the reply aborts the rest
            }
            collected.body += reply->readAll();
            continue;
        }
        if (reply->isFinished())
            break;
        co_await ReplyChange(reply, token);
    }
    if (const auto failure = NetworkSession::transportFailure(reply, false))
        throw URLError(URLError::Code(*failure));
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
