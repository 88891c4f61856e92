#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// The table of user-visible texts: language code -> key -> text, merged from JSON fragments of the
// shape {"en": {"key": "text", ...}, "zh": {...}}. Read-only once made. NativeCopy holds the
// process-wide one; tests build their own from bytes.
class NativeCopyTable {
public:
    NativeCopyTable() = default; // empty

    // Merges the fragments (name -> JSON bytes). Any fragment of another shape, or two fragments
    // that give the same language and key, leave the whole table empty and log one warning.
    static NativeCopyTable fromFragments(const QMap<QString, QByteArray>& fragments);
    static NativeCopyTable fromJSON(const QByteArray& json);

    // The process-wide table from ":/PalvineModels/native-strings/", loaded once on first use.
    static const NativeCopyTable& shared();
    // The application's own texts from ":/PalvineModels/app-strings/", loaded once on first use.
    static const NativeCopyTable& sharedApp();

    bool isEmpty() const { return m_texts.isEmpty(); }

    // The text in `locale`, else in English, else `locale`'s "native.unavailable", else "Please try again.".
    QString text(const QString& key, const QString& locale) const;
    // True when `key` has a text in `locale` or in English.
    bool contains(const QString& key, const QString& locale) const;
    // The text of `key` in exactly `locale`'s language, without any fallback.
    std::optional<QString> exact(const QString& key, const QString& locale) const;
    // True when the table has any text in `locale`'s language.
    bool hasLanguage(const QString& locale) const;
    // `text` with each {name} of `values` filled in one pass: a filled-in value is never scanned again.
    QString format(const QString& key, const QMap<QString, QString>& values, const QString& locale) const;

private:
    const QString* find(const QString& locale, const QString& key) const;

    QHash<QString, QHash<QString, QString>> m_texts;
};

// The placeholders {name} of `text` filled from `values` in one pass; unknown names stay as they are.
QString fillPlaceholders(const QString& text, const QMap<QString, QString>& values);

} // namespace palvine
