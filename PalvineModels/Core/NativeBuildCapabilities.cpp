#include "PalvineModels/Core/NativeBuildCapabilities.h"

#include "Platform/BundleInfo.h"

namespace palvine {

NativeBuildCapabilities::NativeBuildCapabilities(bool personalTeam, bool appleSignInEntitled,
                                                 std::optional<QString> googleClientID)
    : m_personalTeam(personalTeam), m_appleSignInEntitled(appleSignInEntitled),
      m_googleClientID(googleClientID && !googleClientID->isEmpty() ? std::move(googleClientID) : std::nullopt)
{
}

NativeBuildCapabilities NativeBuildCapabilities::current()
{
    return reading([](const QString& key) { return BundleInfo::value(key); });
}

NativeBuildCapabilities
NativeBuildCapabilities::reading(const std::function<std::optional<QJsonValue>(const QString&)>& info)
{
    // Only the exact texts count; booleans, numbers and other spellings take the defaults.
    const auto text = [&](const char* key) -> std::optional<QString> {
        const std::optional<QJsonValue> value = info(QString::fromLatin1(key));
        if (!value || !value->isString())
            return std::nullopt;
        return value->toString();
    };
    const bool personalTeam = text("PalvinePersonalTeam") == QStringLiteral("YES");
    const bool appleSignInEntitled = text("PalvineAppleSignIn") != QStringLiteral("NO");
    return NativeBuildCapabilities(personalTeam, appleSignInEntitled, text("PalvineGoogleClientID"));
}

} // namespace palvine
