#include "PalvineModels/Text/NativeCopy.h"

#include "PalvineModels/Text/NativeCopyTable.h"

#include "Platform/PlatformError.h"
#include "Platform/UserDefaults.h"

#include <QLocale>
#include <QRegularExpression>

namespace palvine {

namespace {

const QString kLanguageSetting = QStringLiteral("palvine.native.language");

// Absent, not text, or a store that cannot be opened all count as the empty text.
QString languageSetting()
{
    try {
        return UserDefaults::standard().stringValue(kLanguageSetting).value_or(QString());
    } catch (const PlatformError&) {
        return {};
    }
}

} // namespace

const QStringList& NativeCopy::supportedLanguages()
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("ja"),
                                       QStringLiteral("ko"), QStringLiteral("fr")};
    return languages;
}

QString NativeCopy::locale()
{
    const QString setting = languageSetting();
    if (supportedLanguages().contains(setting))
        return setting;
    return resolve(QLocale::system().uiLanguages());
}

QString NativeCopy::resolve(const QStringList& tags)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    for (const QString& tag : tags) {
        const QStringList pieces = tag.toLower().split(separators, Qt::SkipEmptyParts);
        const QString primary = pieces.isEmpty() ? QString() : pieces.first();
        if (supportedLanguages().contains(primary))
            return primary;
    }
    return supportedLanguages().first();
}

QString NativeCopy::language(const QString& localeID)
{
    qsizetype end = 0;
    while (end < localeID.size() && localeID[end] != u'_' && localeID[end] != u'-')
        ++end;
    return localeID.first(end).toLower();
}

QString NativeCopy::text(const QString& key, const QString& locale)
{
    return NativeCopyTable::shared().text(key, locale);
}

QString NativeCopy::format(const QString& key, const QMap<QString, QString>& values, const QString& locale)
{
    return NativeCopyTable::shared().format(key, values, locale);
}

bool NativeCopy::contains(const QString& key, const QString& locale)
{
    return NativeCopyTable::shared().contains(key, locale);
}

} // namespace palvine
