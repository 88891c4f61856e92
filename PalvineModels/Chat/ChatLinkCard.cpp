#include "PalvineModels/Chat/ChatLinkCard.h"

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
    // QUrl drops an empty user-info part ("https://@host"), so the authority's text is checked as well.
    if (!parsed.userName().isEmpty() || !parsed.password().isEmpty() ||
        parsed.authority(QUrl::FullyEncoded).contains(u'@'))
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
