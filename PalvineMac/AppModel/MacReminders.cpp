#include "PalvineMac/AppModel/MacReminders.h"

#include "PalvineKit/Notifications/NativeNotifications.h"
#include "PalvineKit/Reminders/NativeTaskReminders.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "Platform/Async/Detach.h"

#include <QPointer>

namespace palvine {

namespace {

JSONValue companionTarget(const QString& petID)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("companion"))},
                                       {QStringLiteral("pet_id"), JSONValue(petID)}});
}

QCoro::Task<void> openAndShow(QPointer<MacAppModel> model, MacCompanion companion)
{
    if (model->selectedID() != companion.id()) {
        co_await model->openCompanion(companion);
        if (!model)
            co_return;
    }
    model->setUpdateTarget(companionTarget(companion.id()));
}

} // namespace

QCoro::Task<void> MacReminders::sync()
{
    if (!m_reminders || !m_model.user() || !m_model.signedInAndSettled())
        co_return;
    NativeTaskReminders* reminders = m_reminders;
    reminders->openRoom = [model = QPointer<MacAppModel>(&m_model)](QString pet) {
        if (model)
            model->openReminderRoom(std::move(pet));
    };
    QList<NativeTaskCompanion> companions;
    for (const MacCompanion& companion : m_model.companions())
        companions.append(NativeTaskCompanion{companion.id(), companion.value.name,
                                              companion.value.kitId().contains(QLatin1String("memorial"))});
    co_await reminders->activate(&m_model.client(), m_model.user()->id,
                                 m_model.configuration().baseURL.toString(QUrl::FullyEncoded), companions);
}

void MacReminders::openRoom(const QString& petID)
{
    for (const MacCompanion& companion : m_model.companions()) {
        if (companion.id() == petID) {
            detach(openAndShow(QPointer<MacAppModel>(&m_model), companion));
            return;
        }
    }
}

std::function<QCoro::Task<void>()> MacReminders::signOutAction(NativeTaskReminders* reminders)
{
    return [reminders]() -> QCoro::Task<void> {
        if (reminders)
            reminders->reset();
        co_await NativeNotifications::shared().signOut();
    };
}

} // namespace palvine
