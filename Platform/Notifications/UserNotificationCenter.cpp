#include "Platform/Notifications/UserNotificationCenter.h"

namespace palvine {

namespace {
std::shared_ptr<UserNotificationCenter>& sharedCenter()
{
    static std::shared_ptr<UserNotificationCenter> center;
    return center;
}
} // namespace

UserNotificationCenter::~UserNotificationCenter() = default;

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::shared()
{
    return sharedCenter();
}

void UserNotificationCenter::setShared(std::shared_ptr<UserNotificationCenter> center)
{
    sharedCenter() = std::move(center);
}

} // namespace palvine
