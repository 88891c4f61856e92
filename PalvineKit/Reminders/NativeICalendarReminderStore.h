#pragma once

#include "PalvineKit/Reminders/NativeReminderCalendarStore.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace palvine {

class UserDefaults;

// Reminders kept as an iCalendar folder (vdir): each list is a sub-folder with a "displayname" file
// and one VTODO per ".ics" file, which desktop task tools read and edit. Folders are private (0700),
// files private (0600) and written whole or not at all. The person's answer to the application's own
// question stands for the platform's reminders permission and is kept in the user defaults.
class NativeICalendarReminderStore final : public NativeReminderCalendarStore {
public:
    static inline const QString accessKey = QStringLiteral("palvine.reminders.access");
    using AccessPrompt = std::function<QCoro::Task<bool>()>;

    // `root` holds the lists; the default is $XDG_DATA_HOME/palvine/reminders.
    explicit NativeICalendarReminderStore(UserDefaults& defaults, QString root = {});

    void setAccessPrompt(AccessPrompt prompt) { m_prompt = std::move(prompt); }
    QString root() const { return m_root; }

    NativeReminderCalendarAccess access() const override;
    QCoro::Task<bool> requestAccess() override;
    std::optional<bool> isCompleted(const QString& itemID) const override;
    QString save(const NativeTaskReminder& task, const std::optional<QString>& itemID) override;
    void remove(const QString& itemID) override;

private:
    // The file of a reminder in any list; empty when there is none or the identifier is unusable.
    QString fileOf(const QString& itemID) const;
    QString palvineList();

    UserDefaults& m_defaults;
    QString m_root;
    AccessPrompt m_prompt;
};

} // namespace palvine
