#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>

#include <optional>

namespace palvine {

class PalvineClient;

// The last answer of each long service list (wardrobe looks, skills) per service, user, companion and
// language: at most 24 in memory, each also in a private file under the user's caches.
namespace NativeListCache {

inline constexpr int memoryLimit = 24;

// "kind|base address|user|companion|language"; nothing when no user is signed in.
std::optional<QString> key(const QString& kind, const PalvineClient& client, const QString& petID);
std::optional<JSONValue> read(const std::optional<QString>& key);
void write(const JSONValue& value, const std::optional<QString>& key);
// Forgets every list, in memory and on disk.
void clearAll();
// The file of a key: the SHA-256 of the key in lower-case hexadecimal, ".json", in "palvine-lists".
QString filePath(const QString& key);

} // namespace NativeListCache

} // namespace palvine
