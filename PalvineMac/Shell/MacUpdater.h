#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace palvine {

// Whether a build's bundle information configures self-updates: an https feed address with a host
// and a signing key of at least 40 characters. Linux builds ship without an update framework (the
// package manager updates the application), so no check-for-updates command is ever offered.
struct MacUpdater {
    static inline const QString feedURLKey = QStringLiteral("PalvineUpdateFeedURL");
    static inline const QString publicKeyKey = QStringLiteral("PalvineUpdatePublicKey");
    static constexpr int minimumKeyLength = 40;

    MacUpdater() = delete;

    // The scheme is compared exactly as written: "HTTPS" and "http" fail.
    static bool isConfigured(const std::optional<QJsonObject>& info);
};

} // namespace palvine
