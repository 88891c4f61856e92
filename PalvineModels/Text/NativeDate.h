#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace palvine {

// The service's timestamps: strict internet date-times (2024-05-01T08:30:15.250Z, or with an offset
// such as +02:00, with or without a fraction of a second), and service dates shown as medium dates.
class NativeDate {
public:
    NativeDate() = delete;

    // The moment, in UTC; absent for any other form (a date alone, a space for "T", no zone...).
    static std::optional<QDateTime> parse(const QString& text);
    // A service date or timestamp as a medium date in `locale` ("May 1, 2024" in "en"). A date alone
    // stands for noon UTC and is shown in UTC, so it never shifts a day; a timestamp is shown in the
    // system's time zone. Text that does not parse comes back unchanged.
    static QString text(const QString& date, const QString& locale);
    // The medium date style of a language ("en", "zh", "ja", "ko", "fr"; others use their short style).
    // `locale` is a language ("en") or a system locale id ("en_US").
    static QString mediumDate(QDate date, const QString& locale);
};

} // namespace palvine
