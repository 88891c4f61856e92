#include "PalvineModels/Plaza/PlazaWork.h"

#include <QUrl>

namespace palvine {

std::optional<QString> PlazaWork::Adopt::templateID() const
{
    if (state != u"open" || !href)
        return std::nullopt;
    const QUrl url(*href, QUrl::StrictMode);
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    // Items are read in order from the encoded query so that an escaped "&" or "=" stays inside its item.
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QString name = QUrl::fromPercentEncoding((equals < 0 ? item : item.left(equals)).toUtf8());
        if (name != u"template")
            continue;
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

QString PlazaWork::family() const
{
    return kit == u"human" || kit == u"memorial" ? QStringLiteral("person") : QStringLiteral("animal");
}

} // namespace palvine

namespace palvine {

const auto& PlazaWork::Adopt::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("state", &Adopt::state), field("href", &Adopt::href));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaWork::Adopt);

const auto& PlazaWork::codingFields()
{
    using coding::field;
    using W = PlazaWork;
    static const auto fields = std::make_tuple(
        field("id", &W::id), field("authorHandle", &W::authorHandle), field("name", &W::name), field("kit", &W::kit),
        field("category", &W::category), field("breed", &W::breed), field("personality", &W::personality),
        field("personalitySecondary", &W::personalitySecondary), field("coverUrl", &W::coverUrl),
        field("coverFocusX", &W::coverFocusX), field("coverAspect", &W::coverAspect), field("clipUrl", &W::clipUrl),
        field("likes", &W::likes), field("liked", &W::liked), field("mine", &W::mine),
        field("publishedAt", &W::publishedAt), field("adopt", &W::adopt));
    return fields;
}

PALVINE_CODING_DEFINE(PlazaWork);

} // namespace palvine
