#include "PalvineMac/Shell/AppConfiguration.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/BundleInfo.h"

#include <QRegularExpression>

namespace palvine {

namespace {

// The generic URI split of RFC 3986 (appendix B), anchored to the whole text.
const QRegularExpression& uriPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A(?:([^:/?#]+):)?(?://([^/?#]*))?([^?#]*)(?:(\?)([^#]*))?(?:(#)(.*))?\z)"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

struct Authority {
    bool hasUser = false;
    bool hasPassword = false;
    QString host;
    bool valid = true;
};

Authority splitAuthority(const QString& authority)
{
    Authority result;
    QString rest = authority;
    const qsizetype at = rest.lastIndexOf(u'@');
    if (at >= 0) {
        const QString userInfo = rest.left(at);
        result.hasUser = true;
        result.hasPassword = userInfo.contains(u':');
        rest = rest.mid(at + 1);
    }
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return {false, false, {}, false};
        result.host = rest.mid(1, close - 1);
        rest = rest.mid(close + 1);
    } else {
        const qsizetype colon = rest.indexOf(u':');
        result.host = colon < 0 ? rest : rest.left(colon);
        rest = colon < 0 ? QString() : rest.mid(colon);
    }
    if (!rest.isEmpty()) {
        static const QRegularExpression port(QStringLiteral(R"(\A:[0-9]*\z)"));
        if (!port.match(rest).hasMatch())
            result.valid = false;
    }
    return result;
}

} // namespace

QUrl AppConfiguration::validatedBaseURL(const QString& text)
{
    const QRegularExpressionMatch parts = uriPattern().match(text);
    const QUrl url(text, QUrl::StrictMode);
    if (!parts.hasMatch() || !url.isValid())
        throw ConfigurationError();
    const QString scheme = parts.captured(1);
    const bool hasAuthority = parts.capturedStart(2) >= 0;
    const Authority authority = splitAuthority(parts.captured(2));
    if (!authority.valid)
        throw ConfigurationError();
    const QString host = authority.host.toLower();
    if (!hasAuthority || host.isEmpty())
        throw ConfigurationError();
    if (authority.hasUser || authority.hasPassword)
        throw ConfigurationError();
    if (parts.capturedStart(4) >= 0 || parts.capturedStart(6) >= 0)
        throw ConfigurationError();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw ConfigurationError();
    if (host.endsWith(QLatin1String(".invalid")) || host.endsWith(QLatin1String(".example")))
        throw ConfigurationError();
    if (scheme != QLatin1String("https"))
        throw ConfigurationError();
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"))
        throw ConfigurationError();
    return url;
}

AppConfiguration AppConfiguration::make(const std::optional<QString>& address,
                                        const std::optional<QString>& environment)
{
    AppConfiguration configuration;
    configuration.environment = environment.value_or(QStringLiteral("unconfigured"));
    try {
        configuration.baseURL = validatedBaseURL(address.value_or(QString()));
    } catch (const ConfigurationError&) {
        configuration.baseURL = placeholderURL;
        configuration.validationError = NativeCopy::text(messageKey, NativeCopy::locale());
    }
    return configuration;
}

AppConfiguration AppConfiguration::read()
{
    return make(BundleInfo::string(baseURLKey), BundleInfo::string(environmentKey));
}

} // namespace palvine
