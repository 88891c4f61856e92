#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace palvine {

// The one lookup of user-visible texts by language and key. Stateless apart from the text table,
// which is loaded once per process; every operation may be called from any thread.
class NativeCopy {
public:
    NativeCopy() = delete;

    // The current language: the "palvine.native.language" user default when it is exactly one of the
    // supported codes, else the first supported system language, else "en". Read afresh on each call.
    static QString locale();
    // The first supported code among `tags` (primary subtag, case-insensitive); "en" when none is.
    static QString resolve(const QStringList& tags);
    // The language of a locale id, in either form the system and the app use: "en_US", "en-US", "en" -> "en".
    static QString language(const QString& localeID);

    static QString text(const QString& key, const QString& locale);
    // The text of a key in the language texts are shown in now (`locale()`).
    static QString text(const char* key) { return text(QString::fromLatin1(key), locale()); }
    // The text with its {name} placeholders filled from `values`; names without a value stay.
    static QString format(const QString& key, const QMap<QString, QString>& values, const QString& locale);
    // True when `key` has a text in `locale` or in English; the missing-text notice does not count.
    static bool contains(const QString& key, const QString& locale);

    // "en", "zh", "ja", "ko", "fr", in this order.
    static const QStringList& supportedLanguages();
};

} // namespace palvine
