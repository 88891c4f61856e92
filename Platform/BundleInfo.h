#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace palvine {

// This build's bundle-information keys (service address, application group, versions, sign-in
// options), compiled in as ":/Platform/BundleInfo.json". A development build (the CMake option
// PALVINE_DEVELOPMENT_OVERRIDES) lets an environment variable of the same name override a key; its
// value is then text. A release build reads the compiled keys only.
class BundleInfo {
public:
    // The key that holds the service's base address.
    static constexpr const char* serviceAddressKey = "PalvineAPIBaseURL";

    // The value of the key, or absent when the key is missing. A present value may be of any JSON type.
    // The service address, from whatever source, is present only when it passes isHttpsAddress.
    static std::optional<QJsonValue> value(const QString& key);
    // The value when it is text; absent when the key is missing or holds something else.
    static std::optional<QString> string(const QString& key);

    // Whether this is a development build.
    static bool developmentOverrides();
    // The environment variable `name` in a development build; absent in a release build or when unset.
    static std::optional<QString> developmentVariable(const char* name);
    // The one check of a service address: an absolute https address with a host, so the bearer token
    // never travels in clear.
    static bool isHttpsAddress(const QString& text);
};

} // namespace palvine
