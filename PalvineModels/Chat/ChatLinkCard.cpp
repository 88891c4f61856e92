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

namespace palvine {

const auto& ChatLinkCard::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("title", &ChatLinkCard::title), field("domain", &ChatLinkCard::domain),
                        field("url", &ChatLinkCard::url), field("points", &ChatLinkCard::points));
    return fields;
}

PALVINE_CODING_DEFINE(ChatLinkCard);

} // namespace palvine
