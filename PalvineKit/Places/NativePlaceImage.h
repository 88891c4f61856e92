#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace palvine {

// The address of a place picture reference: an absolute http(s) address as given (the media
// resolver's route rule decides which of them may carry the sign-in token), else a key below the
// service's base address. A key with an empty, "." or ".." segment, or holding "?" or "#", is refused.
std::optional<QUrl> placeImageURL(const QString& reference, const QUrl& base);
// The service path of a place's media key: "/api/pet-assets/" and the key without leading slashes,
// its extension's dot turned into a slash ("scenes/den.jpg" -> "/api/pet-assets/scenes/den/jpg").
// None for a key the asset rule refuses.
std::optional<QString> placeAssetPath(const QString& key);
// True when `key` is a safe relative asset key by the rule above.
bool isSafeAssetKey(const QString& key);

} // namespace palvine
