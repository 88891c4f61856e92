#include "PalvineKit/Places/NativePlaceImage.h"

#include <QStringList>

namespace palvine {

bool isSafeAssetKey(const QString& key)
{
    if (key.isEmpty() || key.contains(u'?') || key.contains(u'#') || key.contains(u'\\'))
        return false;
    const QStringList segments = key.split(u'/');
    for (const QString& segment : segments)
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

std::optional<QString> placeAssetPath(const QString& key)
{
    qsizetype start = 0;
    while (start < key.size() && key.at(start) == u'/')
        ++start;
    QString path = key.mid(start);
    if (!isSafeAssetKey(path))
        return std::nullopt;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (dot >= 0 && slash < dot)
        path[dot] = u'/';
    return QStringLiteral("/api/pet-assets/") + path;
}

std::optional<QUrl> placeImageURL(const QString& reference, const QUrl& base)
{
    if (reference.isEmpty())
        return std::nullopt;
    const QUrl given(reference, QUrl::StrictMode);
    if (given.isValid() && !given.isRelative()) {
        const QString scheme = given.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            return std::nullopt;
        return given;
    }
    if (!isSafeAssetKey(reference))
        return std::nullopt;
    QStringList encoded;
    for (const QString& segment : reference.split(u'/'))
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    QUrl url = base;
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + encoded.join(u'/'), QUrl::StrictMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace palvine
