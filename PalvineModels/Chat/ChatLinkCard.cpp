#include "PalvineModels/Chat/ChatLinkCard.h"

#include "PalvineModels/Core/AddressUserInfo.h"

namespace palvine {

std::optional<QUrl> ChatLinkCard::safeURL() const
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid())
        return std::nullopt;
    if (parsed.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    if (parsed.host().isEmpty())
        return std::nullopt;
    if (hasUserInfo(parsed))
        return std::nullopt;
    return parsed;
}

} // namespace palvine
