#pragma once

#include <QString>

namespace palvine {

class NativeCopyTable;

// The label that counts a companion's days with the user ("Day 12 together"), and whether a streak shows.
// A `kit` containing "memorial" marks a memorial companion.
class NativeCompanionDay {
public:
    NativeCompanionDay() = delete;

    static QString text(const QString& kit, qint64 days, const QString& locale);
    static QString text(const QString& kit, qint64 days, const QString& locale, const NativeCopyTable& table);
    static bool showsStreak(const QString& kit, qint64 days);
};

} // namespace palvine
