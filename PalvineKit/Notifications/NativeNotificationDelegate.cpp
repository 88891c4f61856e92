#include "PalvineKit/Notifications/NativeNotificationDelegate.h"

#include "Platform/Log.h"

#include <optional>

namespace palvine {

PALVINE_LOG_CATEGORY(lcNotificationDelegate, "notifications", "Delegate")

namespace {

// A key counts only when its value is text.
std::optional<QString> textOf(const QVariantMap& info, const QString& key)
{
    const auto value = info.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

NativeNotificationDelegate::Routes& NativeNotificationDelegate::routes()
{
    static Routes shared;
    return shared;
}

void NativeNotificationDelegate::install(UserNotificationCenter& center)
{
    center.setResponseHandler([](const NotificationResponse& response) {
        respond(response).then([] {},
                               [](const std::exception& error) {
                                   qCWarning(lcNotificationDelegate)
                                       << "event=notification_route_failed" << error.what();
                               });
    });
}

QCoro::Task<void> NativeNotificationDelegate::respond(NotificationResponse response)
{
    const Routes routes = NativeNotificationDelegate::routes();
    const auto& content = response.request.content;
    const QString category = content.categoryIdentifier;
    if (!routes.waterCategory.isEmpty() && category == routes.waterCategory) {
        if (routes.water)
            co_await routes.water(response.actionIdentifier);
        co_return;
    }
    const auto pet = textOf(content.userInfo, QString::fromLatin1("pet_id"));
    const auto task = textOf(content.userInfo, QString::fromLatin1("task_id"));
    const auto scope = textOf(content.userInfo, QString::fromLatin1("scope"));
    if (category == taskCategory && pet && task && scope) {
        if (routes.task)
            co_await routes.task(*pet, *task, response.actionIdentifier, *scope);
        co_return;
    }
    const auto notice = textOf(content.userInfo, QString::fromLatin1("notice_id"));
    if (pet && notice && routes.notice)
        routes.notice(*pet, *notice);
}

} // namespace palvine
