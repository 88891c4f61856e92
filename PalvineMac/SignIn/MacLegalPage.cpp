#include "PalvineMac/SignIn/MacLegalPage.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QDesktopServices>

namespace palvine {

QString MacLegalPage::rawValue(Kind kind)
{
    return kind == Kind::terms ? QStringLiteral("terms") : QStringLiteral("privacy");
}

std::optional<MacLegalPage::Kind> MacLegalPage::kind(const QString& rawValue)
{
    if (rawValue == QLatin1String("terms"))
        return Kind::terms;
    if (rawValue == QLatin1String("privacy"))
        return Kind::privacy;
    return std::nullopt;
}

const char* MacLegalPage::titleKey(Kind kind)
{
    return kind == Kind::terms ? "creation.terms" : "creation.privacy";
}

QString MacLegalPage::pageName(Kind kind)
{
    return kind == Kind::terms ? QStringLiteral("terms-of-service") : QStringLiteral("privacy-policy");
}

QUrl MacLegalPage::address(Kind kind, const QUrl& origin, const QString& language)
{
    QString path = origin.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    if (language != QLatin1String("en"))
        path += language + u'/';
    QUrl url = origin;
    url.setPath(path + pageName(kind));
    return url;
}

bool MacLegalPage::open(Kind kind, const QUrl& origin)
{
    return QDesktopServices::openUrl(address(kind, origin, NativeCopy::locale()));
}

} // namespace palvine
