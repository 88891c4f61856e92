#include "PalvineKit/Notifications/NativeNotifications.h"

#include "PalvineKit/Notifications/NativeNotificationDelegate.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Notifications/UserNotificationCenter.h"

namespace palvine {

namespace {
QString copy(const char* key)
{
    return NativeCopy::format(QString::fromLatin1(key), {}, NativeCopy::locale());
}
} // namespace

NativeNotifications& NativeNotifications::shared()
{
    static NativeNotifications* instance = new NativeNotifications();
    return *instance;
}

NativeNotifications::NativeNotifications(QObject* parent) : QObject(parent) {}

bool NativeNotifications::isID(const QString& text)
{
    if (text.isEmpty() || text.size() > 128)
        return false;
    for (const QChar c : text) {
        const auto u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool NativeNotifications::pushPossible() const
{
    const auto center = UserNotificationCenter::shared();
    return NativeBuildCapabilities::current().remoteNotifications() && center && center->remoteNotificationsAvailable();
}

void NativeNotifications::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit changed();
}

void NativeNotifications::start()
{
    // The application installs the desktop's centre at start; without one this is not the application.
    const auto center = UserNotificationCenter::shared();
    if (!center)
        return;
    NativeNotificationDelegate::routes().notice = [this](QString pet, QString notice) { open(pet, notice); };
    NativeNotificationDelegate::install(*center);
}

QCoro::Task<void> NativeNotifications::configure(PalvineClient*)
{
    start();
    if (!pushPossible()) {
        if (m_registered) {
            m_registered = false;
            emit changed();
        }
        co_return;
    }
    // Push delivery does not exist on this desktop; nothing past this point can run here.
    co_return;
}

QCoro::Task<void> NativeNotifications::enable(PalvineClient*)
{
    if (!pushPossible()) {
        setError(copy("d.pushUnavailable"));
        co_return;
    }
    co_return;
}

QCoro::Task<void> NativeNotifications::disable()
{
    if (!pushPossible() && m_registered) {
        m_registered = false;
        emit changed();
    }
    co_return;
}

QCoro::Task<void> NativeNotifications::signOut()
{
    co_await disable();
    openEvent = nullptr;
    m_owner.reset();
    m_pendingNotice.reset();
    emit changed();
}

void NativeNotifications::didFailToRegister()
{
    m_error = copy("d.pushUnavailable");
    m_registered = false;
    emit changed();
}

void NativeNotifications::open(const QString& pet, const QString& notice)
{
    if (!isID(pet) || !isID(QStringLiteral("notice-") + notice))
        return;
    if (openEvent && m_owner) {
        openEvent(pet, QStringLiteral("notice-") + notice);
        return;
    }
    m_pendingNotice = std::make_pair(pet, notice);
    emit changed();
}

} // namespace palvine
