#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace palvine {

// Rules for fetching only a clip's leading bytes ahead of need and completing them later: how big a
// prefix is, whether an answer may be stored, and how a stored prefix joins the rest of the file.
// The completion asks for the rest only if the file is still the one the prefix came from
// ("If-Range" with the prefix's entity tag); a changed file comes back whole and replaces it.
namespace MediaPrefetchPrefix {

constexpr qint64 limit = 2097152;

enum class Storage { complete, prefix, refused };

struct ContentRange {
    qint64 start = 0;
    qint64 end = 0;
    qint64 total = 0;
    bool operator==(const ContentRange&) const = default;
};

Storage storage(qint64 received, int status, qint64 expectedLength, const std::optional<QString>& contentRange);
std::optional<ContentRange> contentRange(const std::optional<QString>& value);
// The prefix followed by the remainder; throws URLError "bad server response" when they do not fit.
QByteArray joined(const QByteArray& prefix, const QByteArray& remainder, const std::optional<QString>& contentRange);

// The headers of the prefetch request.
QList<QPair<QByteArray, QByteArray>> prefetchHeaders();
// The headers that ask for the rest of a stored prefix; without an entity tag the whole file is asked for.
QList<QPair<QByteArray, QByteArray>> completionHeaders(qint64 prefixLength, const std::optional<QByteArray>& entityTag);
// The whole file from the completion's answer: a 206 continues the prefix, a 200 is the (changed)
// file itself. Throws URLError "bad server response" for anything else or a remainder that does not fit.
QByteArray completed(const QByteArray& prefix, int status, const QByteArray& body, qint64 expectedLength,
                     const std::optional<QString>& contentRange);

} // namespace MediaPrefetchPrefix

} // namespace palvine
