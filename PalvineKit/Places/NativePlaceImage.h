#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace palvine {

// The address of a place picture reference: an absolute http(s) address as given (the media
// resolver's route rule decides which of them may carry the sign-in token), else a key below the
// service's base address. A key with an empty, "." or ".." segment, or holding "?" or "#", is refused.
std::optional<QUrl> placeImageURL(const QString& reference, const QUrl& base);
// True when `key` is a safe relative asset key by the rule above.
bool isSafeAssetKey(const QString& key);

} // namespace palvine
