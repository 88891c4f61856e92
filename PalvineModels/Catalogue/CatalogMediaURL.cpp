#include "PalvineModels/Catalogue/CatalogMediaURL.h"

#include "PalvineModels/Core/AddressUserInfo.h"

#include <QRegularExpression>
#include <QStringList>

namespace palvine::CatalogMediaURL {

namespace {

// The scheme as written: QUrl lower-cases it, and only the exact lower-case forms are accepted.
std::optional<QString> writtenScheme(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("\\A([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const auto match = scheme.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

bool isLocalHost(const QString& host)
{
    static const QStringList hosts{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("[::1]"),
                                   QStringLiteral("::1")};
    return hosts.contains(host);
}

} // namespace

std::optional<QUrl> resolve(const std::optional<QString>& text, const std::optional<QUrl>& base)
{
    if (!text)
        return std::nullopt;
    const QUrl parsed(*text, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    const std::optional<QString> ownScheme = writtenScheme(*text);
    const bool usesBase = !ownScheme && base && base->isValid();
    const QUrl address = usesBase ? base->resolved(parsed) : parsed;
    const QString scheme = ownScheme ? *ownScheme : (usesBase ? base->scheme() : QString());

    if (hasUserInfo(address) || address.host().isEmpty())
        return std::nullopt;
    if (scheme == QLatin1String("https"))
        return address;
    if (scheme == QLatin1String("http") && base && base->scheme() == QLatin1String("http") &&
        address.host() == base->host() && address.port() == base->port() && isLocalHost(address.host()))
        return address;
    return std::nullopt;
}

} // namespace palvine::CatalogMediaURL
