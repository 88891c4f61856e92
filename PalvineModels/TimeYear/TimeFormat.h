#pragma once

#include <QLocale>
#include <QString>

namespace palvine {

// Writes the numbers of the time tools (day counts, weeks, percentages) in one locale.
class TimeFormat {
public:
    explicit TimeFormat(const QLocale& locale) : m_locale(locale) {}

    const QLocale& locale() const { return m_locale; }

    // The integer with the locale's digit grouping, or with none at all.
    QString integer(qint64 value, bool grouped) const;
    // The number with exactly one fractional digit and no percent sign: 37.5, 5.0.
    QString percent(double value) const;

private:
    QLocale m_locale;
};

} // namespace palvine
