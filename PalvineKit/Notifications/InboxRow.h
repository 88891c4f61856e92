#pragma once

#include "PalvineModels/JSONValue.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace palvine {

// Reading rules of one account inbox row, kept as the service sent it. Every key is optional: a
// missing key or a value of another type reads as the empty text, and a flag is set only by true.
// Calendar rules take the time zone (the system's by default) so they can be checked anywhere.
class InboxRow {
public:
    InboxRow() = delete;

    static bool isReady(const JSONValue& row);
    static QString inboxKindLabel(const JSONValue& row);
    static QString inboxTitle(const JSONValue& row, const std::optional<QString>& companionName);
    static QString inboxText(const JSONValue& row);
    static QString inboxTime(const JSONValue& row, const QDateTime& now,
                             const QTimeZone& zone = QTimeZone::systemTimeZone());
    static bool inboxIsToday(const JSONValue& row, const QDateTime& now,
                             const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace palvine
