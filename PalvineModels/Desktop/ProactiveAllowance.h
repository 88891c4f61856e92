#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <array>

namespace palvine {

class UserDefaults;

// The two things the desktop companion may do of its own accord once a day.
enum class ProactiveAllowanceKind { greeting, breakSuggestion };

template <> struct coding::EnumCoding<ProactiveAllowanceKind> {
    static constexpr std::array<std::pair<ProactiveAllowanceKind, std::string_view>, 2> strings{{
        {ProactiveAllowanceKind::greeting, "greeting"},
        {ProactiveAllowanceKind::breakSuggestion, "breakSuggestion"},
    }};
};

// Where the daily allowances are counted; operations may throw.
class ProactiveAllowanceSource {
public:
    virtual ~ProactiveAllowanceSource() = default;
    // Uses left of the kind on the day of `date`.
    virtual QCoro::Task<int> remaining(ProactiveAllowanceKind kind, DesktopDate date) = 0;
    // Takes one use when one is left; false when none was.
    virtual QCoro::Task<bool> claim(ProactiveAllowanceKind kind, DesktopDate date) = 0;
};

// One use per kind and calendar day, remembered as the day of the last use in the user defaults
// ("desktop.allowance.v1.<Base64 of the account>.<kind>"). Main thread only.
class LocalProactiveAllowance : public ProactiveAllowanceSource {
public:
    LocalProactiveAllowance(const QString& accountID, UserDefaults& defaults, DesktopCalendar calendar);

    QCoro::Task<int> remaining(ProactiveAllowanceKind kind, DesktopDate date) override;
    QCoro::Task<bool> claim(ProactiveAllowanceKind kind, DesktopDate date) override;

    // The synchronous forms of the two operations.
    int remainingNow(ProactiveAllowanceKind kind, DesktopDate date) const;
    bool claimNow(ProactiveAllowanceKind kind, DesktopDate date);

    QString key() const { return m_key; }
    // "era-year-month-day" in the calendar, without zero padding.
    static QString dayText(DesktopDate date, const DesktopCalendar& calendar);

private:
    QString keyFor(ProactiveAllowanceKind kind) const;

    UserDefaults& m_defaults;
    QString m_key;
    DesktopCalendar m_calendar;
};

} // namespace palvine
