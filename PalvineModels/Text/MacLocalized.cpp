#include "PalvineModels/Text/MacLocalized.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeCopyTable.h"

namespace palvine {

namespace {

const QString kDevelopmentLanguage = QStringLiteral("en");

} // namespace

QString macLocalized(const QString& key, const QString& locale, const NativeCopyTable& app, const NativeCopyTable& copy)
{
    // Without texts in the language the app's own development language answers, as a bundle does.
    const QString language = app.hasLanguage(locale) ? locale : kDevelopmentLanguage;
    const QString answer = app.exact(key, language).value_or(key);
    if (answer != key)
        return answer;
    if (copy.contains(key, locale))
        return copy.text(key, locale);
    return key;
}

QString macLocalized(const QString& key)
{
    return macLocalized(key, NativeCopy::locale(), NativeCopyTable::sharedApp(), NativeCopyTable::shared());
}

QString macFormat(const QString& key, const QMap<QString, QString>& values)
{
    const QString text =
        key.startsWith(QLatin1String("mac.")) ? macLocalized(key) : NativeCopy::text(key, NativeCopy::locale());
    return fillPlaceholders(text, values);
}

} // namespace palvine
