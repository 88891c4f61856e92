#include "PalvineMac/Shell/MacUpdater.h"

#include <QTextBoundaryFinder>
#include <QUrl>

namespace palvine {

namespace {

// Characters as a person counts them.
int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

bool MacUpdater::isConfigured(const std::optional<QJsonObject>& info)
{
    if (!info)
        return false;
    const QJsonValue feed = info->value(feedURLKey);
    if (!feed.isString())
        return false;
    const QString text = feed.toString();
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid())
        return false;
    // QUrl lower-cases the scheme: read it from the text itself.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0 || text.left(colon) != QLatin1String("https"))
        return false;
    if (address.host().isEmpty())
        return false;
    const QJsonValue key = info->value(publicKeyKey);
    return characterCount(key.isString() ? key.toString() : QString()) >= minimumKeyLength;
}

} // namespace palvine
