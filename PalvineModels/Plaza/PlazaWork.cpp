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
