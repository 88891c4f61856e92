#pragma once

#include <QMap>
#include <QString>

namespace palvine {

class NativeCopyTable;

// The application's own texts ("mac." keys): the app table in the current language (English when the
// app has no texts in that language), then NativeCopy, then the key itself. Never fails.
QString macLocalized(const QString& key);
// The same lookup against the given tables and language.
QString macLocalized(const QString& key, const QString& locale, const NativeCopyTable& app,
                     const NativeCopyTable& copy);
// The text of `key` (through macLocalized for "mac." keys, else NativeCopy) with its {name}s filled.
QString macFormat(const QString& key, const QMap<QString, QString>& values);

} // namespace palvine
