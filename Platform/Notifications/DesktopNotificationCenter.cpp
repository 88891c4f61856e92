#include "Platform/Notifications/DesktopNotificationCenter.h"

#include "Platform/Log.h"
#include "Platform/PlatformError.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QPointer>
#include <QVariantMap>

#include <QCoro/QCoroDBusPendingCall>

namespace palvine {

PALVINE_LOG_CATEGORY(lcNotifications, "platform", "Notifications")

namespace {

QString authorizationText(NotificationAuthorization status)
{
    return status == NotificationAuthorization::authorized ? QStringLiteral("authorized") : QStringLiteral("denied");
}

QDBusMessage notifyCall(const QString& service, const QString& summary, const QString& body, uint replaces,
                        const QStringList& actions, bool sound)
{
    auto call = QDBusMessage::createMethodCall(service, DesktopNotificationCenter::objectPath,
                                               DesktopNotificationCenter::interfaceName, QStringLiteral("Notify"));
    QVariantMap hints;
    if (sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    call << QCoreApplication::applicationName() << replaces << QString() << summary << body << actions << hints
         << qint32(-1);
    return call;
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(UserDefaults& defaults, std::shared_ptr<Clock> clock,
                                                     QDBusConnection bus, QString service, QObject* parent)
    : UserNotificationCenter(parent), m_defaults(defaults), m_bus(bus), m_service(std::move(service)),
      m_scheduler(std::move(clock))
{
    m_bus.connect(QString(), objectPath, DesktopNotificationCenter::interfaceName, QStringLiteral("ActionInvoked"),
                  this, SLOT(onActionInvoked(QDBusMessage)));
    m_bus.connect(QString(), objectPath, DesktopNotificationCenter::interfaceName, QStringLiteral("NotificationClosed"),
                  this, SLOT(onNotificationClosed(QDBusMessage)));
    // Monotonic waits stand still while the machine sleeps: measure again on waking.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    connect(&m_scheduler, &NotificationScheduler::due, this, [this](const QString& identifier) {
        const auto request = m_pending.take(identifier);
        deliver(request).then([] {},
                              [identifier](const std::exception& error) {
                                  qCWarning(lcNotifications)
                                      << "event=notification_failed id=" << identifier << error.what();
                              });
    });
}

DesktopNotificationCenter::~DesktopNotificationCenter() = default;

NotificationAuthorization DesktopNotificationCenter::authorizationStatus() const
{
    const auto stored = m_defaults.stringValue(authorizationKey);
    if (stored == QStringLiteral("authorized"))
        return NotificationAuthorization::authorized;
    if (stored == QStringLiteral("denied"))
        return NotificationAuthorization::denied;
    return NotificationAuthorization::notDetermined;
}

QCoro::Task<bool> DesktopNotificationCenter::requestAuthorization()
{
    const auto status = authorizationStatus();
    if (status != NotificationAuthorization::notDetermined)
        co_return status == NotificationAuthorization::authorized;
    if (!m_prompt)
        co_return false;
    const auto prompt = m_prompt;
    const QPointer<DesktopNotificationCenter> self(this);
    const bool granted = co_await prompt();
    if (!self)
        co_return false;
    // A second question answered meanwhile already decided.
    if (authorizationStatus() == NotificationAuthorization::notDetermined)
        m_defaults.setString(authorizationKey, authorizationText(granted ? NotificationAuthorization::authorized
                                                                         : NotificationAuthorization::denied));
    co_return authorizationStatus() == NotificationAuthorization::authorized;
}

QCoro::Task<void> DesktopNotificationCenter::add(NotificationRequest request)
{
    removePendingRequests({request.identifier});
    if (request.fireDate) {
        m_pending.insert(request.identifier, request);
        m_scheduler.schedule(request.identifier, *request.fireDate); // fires at once when already due
        co_return;
    }
    co_await deliver(std::move(request));
}

QList<NotificationRequest> DesktopNotificationCenter::pendingRequests() const
{
    return m_pending.values();
}

void DesktopNotificationCenter::removePendingRequests(const QStringList& identifiers)
{
    for (const auto& identifier : identifiers)
        m_pending.remove(identifier);
    m_scheduler.cancel(identifiers);
}

QList<NotificationRequest> DesktopNotificationCenter::deliveredNotifications() const
{
    QList<NotificationRequest> delivered;
    for (const auto& shown : m_shown)
        delivered.append(shown.request);
    return delivered;
}

void DesktopNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers)
{
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (!identifiers.contains(it->request.identifier)) {
            ++it;
            continue;
        }
        auto close = QDBusMessage::createMethodCall(m_service, objectPath, DesktopNotificationCenter::interfaceName,
                                                    QStringLiteral("CloseNotification"));
        close << it->serverID;
        m_bus.asyncCall(close);
        it = m_shown.erase(it);
    }
}

QCoro::Task<bool> DesktopNotificationCenter::serverHasBodyMarkup()
{
    const QDBusConnection bus = m_bus; // kept: the centre may go while the call waits
    const auto call = QDBusMessage::createMethodCall(m_service, objectPath, DesktopNotificationCenter::interfaceName,
                                                     QString::fromLatin1("GetCapabilities"));
    const QDBusMessage reply = co_await bus.asyncCall(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return false;
    co_return reply.arguments().constFirst().toStringList().contains(QString::fromLatin1("body-markup"));
}

QCoro::Task<void> DesktopNotificationCenter::deliver(NotificationRequest request)
{
    // Apple-like: without permission a notification is accepted but never shown.
    if (authorizationStatus() != NotificationAuthorization::authorized)
        co_return;
    const QPointer<DesktopNotificationCenter> self(this);
    // Texts come from the service and the companions: never let them act as markup.
    const bool markup = co_await serverHasBodyMarkup();
    if (!self)
        co_return;
    uint replaces = 0;
    for (const auto& shown : m_shown)
        if (shown.request.identifier == request.identifier)
            replaces = shown.serverID;
    const QString body = markup ? request.content.body.toHtmlEscaped() : request.content.body;
    const auto call = notifyCall(m_service, request.content.title, body, replaces,
                                 actionsFor(request.content.categoryIdentifier), request.content.sound);
    const QDBusMessage reply = co_await m_bus.asyncCall(call);
    if (!self)
        co_return;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        throw PlatformError(QString::fromLatin1("The notification server did not take the notification: ") +
                            reply.errorMessage());
    const uint serverID = reply.arguments().constFirst().toUInt();
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(),
                                 [&](const Shown& shown) { return shown.request.identifier == request.identifier; }),
                  m_shown.end());
    m_shown.append(Shown{std::move(request), serverID, reply.service()});
}

QStringList DesktopNotificationCenter::actionsFor(const QString& category) const
{
    QStringList actions{NotificationResponse::defaultActionIdentifier, QString()};
    for (const auto& known : m_categories) {
        if (known.identifier != category)
            continue;
        for (const auto& action : known.actions)
            actions << action.identifier << action.title;
    }
    return actions;
}

std::optional<QString> DesktopNotificationCenter::shownIdentifier(const QDBusMessage& message, uint serverID) const
{
    const auto owner = m_bus.interface() ? m_bus.interface()->serviceOwner(m_service).value() : QString();
    if (owner.isEmpty() || message.service() != owner)
        return std::nullopt;
    for (const auto& shown : m_shown)
        if (shown.serverID == serverID && shown.owner == owner)
            return shown.request.identifier;
    return std::nullopt;
}

void DesktopNotificationCenter::onActionInvoked(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    if (arguments.size() != 2)
        return;
    const auto identifier = shownIdentifier(message, arguments.at(0).toUInt());
    if (!identifier) {
        qCInfo(lcNotifications) << "event=notification_action_refused sender=" << message.service();
        return;
    }
    for (const auto& shown : m_shown)
        if (shown.request.identifier == *identifier) {
            respond(NotificationResponse{arguments.at(1).toString(), shown.request});
            return;
        }
}

void DesktopNotificationCenter::onNotificationClosed(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    if (arguments.size() != 2)
        return;
    const uint serverID = arguments.at(0).toUInt();
    if (!shownIdentifier(message, serverID))
        return;
    m_shown.erase(
        std::remove_if(m_shown.begin(), m_shown.end(), [&](const Shown& shown) { return shown.serverID == serverID; }),
        m_shown.end());
}

void DesktopNotificationCenter::onPrepareForSleep(bool starting)
{
    if (!starting)
        m_scheduler.rearm();
}

} // namespace palvine
