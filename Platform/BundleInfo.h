#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace palvine {

// This build's bundle-information keys (service address, application group, versions, sign-in
// options), compiled in as ":/Platform/BundleInfo.json". For development, an environment variable of
// the same name overrides a key; its value is then text.
class BundleInfo {
public:
    // The value of the key, or absent when the key is missing. A present value may be of any JSON type.
    static std::optional<QJsonValue> value(const QString& key);
    // The value when it is text; absent when the key is missing or holds something else.
    static std::optional<QString> string(const QString& key);
};

} // namespace palvine
