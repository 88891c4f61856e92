#include "PalvineModels/Notebook/NativeNoteRoute.h"

#include "PalvineModels/Core/AddressUserInfo.h"

#include <QRegularExpression>

namespace palvine {

namespace {

bool isValidId(const QString& id)
{
    // \A...\z: Qt's "$" would also pass a final newline.
    static const QRegularExpression allowed(QStringLiteral("\\A[A-Za-z0-9_:-]+\\z"));
    return !id.isEmpty() && id.size() <= 256 && allowed.match(id).hasMatch();
}

} // namespace

std::optional<NativeNoteRoute> NativeNoteRoute::fromId(const QString& id)
{
    if (!isValidId(id))
        return std::nullopt;
    return NativeNoteRoute(id);
}

std::optional<NativeNoteRoute> NativeNoteRoute::fromURL(const QUrl& url)
{
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("palvine"))
        return std::nullopt;
    if (url.host().toLower() != QLatin1String("notes"))
        return std::nullopt;
    if (hasUserInfo(url) || url.port() != -1)
        return std::nullopt;
    if (url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // Exactly "/" and one segment; the segment as written, so encoded characters never pass as plain ones.
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    const QString segment = path.mid(1);
    if (segment.isEmpty() || segment.contains(u'/'))
        return std::nullopt;
    return fromId(segment);
}

QUrl NativeNoteRoute::url() const
{
    return QUrl(QStringLiteral("palvine://notes/") + m_id, QUrl::StrictMode);
}

} // namespace palvine
