#include "PalvineModels/Text/NativeCopyTable.h"
#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logNativeCopy, "Models", "NativeCopy")

const QString kUnavailableKey = QStringLiteral("native.unavailable");
const QString kFallbackLanguage = QStringLiteral("en");
const QString kLastResort = QStringLiteral("Please try again.");

using Texts = QHash<QString, QHash<QString, QString>>;

// Adds one fragment to `texts`; false with `problem` set when it is malformed or repeats a text.
bool merge(Texts& texts, const QByteArray& bytes, QString& problem)
{
    const std::optional<JSONValue> document = JSONValue::decodeIfValid(bytes);
    if (!document || !document->qt().isObject()) {
        problem = document ? QStringLiteral("not an object") : QStringLiteral("not JSON");
        return false;
    }
    const QJsonObject languages = document->qt().toObject();
    for (auto language = languages.begin(); language != languages.end(); ++language) {
        if (!language.value().isObject()) {
            problem = QStringLiteral("language %1 is not an object").arg(language.key());
            return false;
        }
        const QJsonObject keys = language.value().toObject();
        QHash<QString, QString>& table = texts[language.key()];
        for (auto key = keys.begin(); key != keys.end(); ++key) {
            if (!key.value().isString()) {
                problem = QStringLiteral("%1.%2 is not text").arg(language.key(), key.key());
                return false;
            }
            if (table.contains(key.key())) {
                problem = QStringLiteral("%1.%2 is given twice").arg(language.key(), key.key());
                return false;
            }
            table.insert(key.key(), key.value().toString());
        }
    }
    return true;
}

QMap<QString, QByteArray> readCompiledFragments(const QString& path)
{
    QMap<QString, QByteArray> fragments;
    const QDir folder(path);
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            fragments.insert(name, QByteArray()); // unreadable counts as malformed
            continue;
        }
        fragments.insert(name, file.readAll());
    }
    return fragments;
}

} // namespace

NativeCopyTable NativeCopyTable::fromFragments(const QMap<QString, QByteArray>& fragments)
{
    NativeCopyTable table;
    for (auto it = fragments.begin(); it != fragments.end(); ++it) {
        QString problem;
        if (!merge(table.m_texts, it.value(), problem)) {
            qCWarning(logNativeCopy).noquote() << "unreadable fragment=" + it.key() << "problem=" + problem;
            return {};
        }
    }
    return table;
}

NativeCopyTable NativeCopyTable::fromJSON(const QByteArray& json)
{
    return fromFragments({{QStringLiteral("native-strings.json"), json}});
}

const NativeCopyTable& NativeCopyTable::shared()
{
    // A function-local static: the first lookups may race from any thread and all see one table.
    static const NativeCopyTable table =
        fromFragments(readCompiledFragments(QStringLiteral(":/PalvineModels/native-strings")));
    return table;
}

const NativeCopyTable& NativeCopyTable::sharedApp()
{
    static const NativeCopyTable table =
        fromFragments(readCompiledFragments(QStringLiteral(":/PalvineModels/app-strings")));
    return table;
}

std::optional<QString> NativeCopyTable::exact(const QString& key, const QString& locale) const
{
    if (const QString* found = find(locale, key))
        return *found;
    return std::nullopt;
}

bool NativeCopyTable::hasLanguage(const QString& locale) const
{
    return m_texts.contains(NativeCopy::language(locale));
}

const QString* NativeCopyTable::find(const QString& locale, const QString& key) const
{
    const auto language = m_texts.constFind(NativeCopy::language(locale));
    if (language == m_texts.constEnd())
        return nullptr;
    const auto text = language->constFind(key);
    return text == language->constEnd() ? nullptr : &*text;
}

QString NativeCopyTable::text(const QString& key, const QString& locale) const
{
    if (const QString* found = find(locale, key))
        return *found;
    if (const QString* found = find(kFallbackLanguage, key))
        return *found;
    if (const QString* notice = find(locale, kUnavailableKey))
        return *notice;
    return kLastResort;
}

bool NativeCopyTable::contains(const QString& key, const QString& locale) const
{
    return find(locale, key) || find(kFallbackLanguage, key);
}

QString NativeCopyTable::format(const QString& key, const QMap<QString, QString>& values, const QString& locale) const
{
    return fillPlaceholders(text(key, locale), values);
}

QString fillPlaceholders(const QString& text, const QMap<QString, QString>& values)
{
    if (values.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(u'{', position);
        if (open < 0) {
            result += QStringView(text).mid(position);
            break;
        }
        result += QStringView(text).mid(position, open - position);
        const QStringView rest = QStringView(text).mid(open + 1);
        bool filled = false;
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QString& name = it.key();
            if (rest.startsWith(name) && rest.size() > name.size() && rest.at(name.size()) == u'}') {
                result += it.value();
                position = open + 1 + name.size() + 1;
                filled = true;
                break;
            }
        }
        if (!filled) {
            result += u'{';
            position = open + 1;
        }
    }
    return result;
}

} // namespace palvine
