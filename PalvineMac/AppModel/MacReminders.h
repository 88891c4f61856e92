#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace palvine {

class MacAppModel;
class NativeTaskReminders;

// The signed-in account's task reminders as the model drives them: activated with the account's
// companions whenever the list is known, with a room opener that selects the companion and asks the
// windows to show it, and reset when the account signs out. Owned by the model.
class MacReminders {
public:
    // `reminders` may be null: then there is nothing to drive.
    MacReminders(MacAppModel& model, NativeTaskReminders* reminders) : m_model(model), m_reminders(reminders) {}

    QCoro::Task<void> sync();
    void openRoom(const QString& petID);

    static std::function<QCoro::Task<void>()> signOutAction(NativeTaskReminders* reminders);

private:
    MacAppModel& m_model;
    NativeTaskReminders* m_reminders;
};

} // namespace palvine
