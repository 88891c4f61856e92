#include "PalvineTransport/Media/MediaPrefetchPrefix.h"

#include "PalvineTransport/Transport/URLError.h"

#include <QStringList>

namespace palvine {

namespace {

// Optional sign, then digits only, within 64 bits.
std::optional<qint64> decimal(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype first = (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (first == text.size())
        return std::nullopt;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

[[noreturn]] void badServerResponse()
{
    throw URLError(URLError::badServerResponse);
}

} // namespace

MediaPrefetchPrefix::Storage MediaPrefetchPrefix::storage(qint64 received, int status, qint64 expectedLength,
                                                          const std::optional<QString>& value)
{
    if (received < 1 || received > limit)
        return Storage::refused;
    if (status == 206) {
        const auto range = contentRange(value);
        if (range && range->start == 0 && range->end + 1 == received)
            return range->total != received ? Storage::prefix : Storage::complete;
        return Storage::refused;
    }
    if (status == 200)
        return expectedLength == received ? Storage::complete : Storage::refused;
    return Storage::refused;
}

std::optional<MediaPrefetchPrefix::ContentRange> MediaPrefetchPrefix::contentRange(const std::optional<QString>& value)
{
    const QString lead = QString::fromLatin1("bytes ");
    if (!value || !value->startsWith(lead))
        return std::nullopt;
    const QStringList pieces = value->mid(lead.size()).split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const auto total = decimal(pieces[1]);
    if (!total || *total <= 0)
        return std::nullopt;
    const QStringList bounds = pieces[0].split(u'-', Qt::SkipEmptyParts);
    if (bounds.size() != 2)
        return std::nullopt;
    const auto start = decimal(bounds[0]);
    const auto end = decimal(bounds[1]);
    if (!start || !end || *start < 0 || *end < *start || *end >= *total)
        return std::nullopt;
    return ContentRange{*start, *end, *total};
}

QByteArray MediaPrefetchPrefix::joined(const QByteArray& prefix, const QByteArray& remainder,
                                       const std::optional<QString>& value)
{
    if (prefix.isEmpty() || prefix.size() > limit)
        badServerResponse();
    const auto range = contentRange(value);
    if (!range || range->start != prefix.size() || range->end + 1 != range->total)
        badServerResponse();
    if (remainder.size() != range->end - range->start + 1)
        badServerResponse();
    return prefix + remainder;
}

QList<QPair<QByteArray, QByteArray>> MediaPrefetchPrefix::prefetchHeaders()
{
    return {{QByteArrayLiteral("Range"), QByteArrayLiteral("bytes=0-") + QByteArray::number(limit - 1)}};
}

QList<QPair<QByteArray, QByteArray>> MediaPrefetchPrefix::completionHeaders(qint64 prefixLength,
                                                                            const std::optional<QByteArray>& entityTag)
{
    // Only a strong tag proves the bytes are the same; without one the whole file is fetched again.
    if (!entityTag || entityTag->isEmpty() || entityTag->startsWith("W/"))
        return {};
    return {{QByteArrayLiteral("Range"), QByteArrayLiteral("bytes=") + QByteArray::number(prefixLength) + "-"},
            {QByteArrayLiteral("If-Range"), *entityTag}};
}

QByteArray MediaPrefetchPrefix::completed(const QByteArray& prefix, int status, const QByteArray& body,
                                          qint64 expectedLength, const std::optional<QString>& value)
{
    if (status == 206)
        return joined(prefix, body, value);
    // A 200 to an If-Range request means the file changed: the answer is the whole new file.
    if (status == 200 && (expectedLength < 0 || expectedLength == body.size()) && !body.isEmpty())
        return body;
    badServerResponse();
}

} // namespace palvine
