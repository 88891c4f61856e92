#include "PalvineKit/ChatCards/NativeChatAiNoticeReceipt.h"

#include "Platform/UserDefaults.h"

#include <QVariantMap>
#include <cmath>

namespace palvine {

namespace {

const QString shownKey = QStringLiteral("shownAt");
const QString activeKey = QStringLiteral("lastActiveAt");

std::optional<double> instant(const QVariantMap& receipt, const QString& name)
{
    const QVariant value = receipt.value(name);
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    if (!value.isValid() || !ok || !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

} // namespace

QString NativeChatAiNoticeReceipt::key(const QString& petID)
{
    return QStringLiteral("chat.aiNotice.") + petID;
}

bool NativeChatAiNoticeReceipt::shouldShow(std::optional<double> shownAt, std::optional<double> lastActiveAt,
                                           double now)
{
    if (!shownAt || !lastActiveAt)
        return true;
    if (now - *lastActiveAt >= idleGap)
        return true;
    return now - *shownAt >= repeatInterval;
}

bool NativeChatAiNoticeReceipt::claim(const QString& petID, double now, UserDefaults& defaults)
{
    const std::optional<QVariant> stored = defaults.variantValue(key(petID));
    const QVariantMap receipt = stored && stored->typeId() == QMetaType::QVariantMap ? stored->toMap() : QVariantMap();
    const std::optional<double> shownAt = instant(receipt, shownKey);
    const bool show = shouldShow(shownAt, instant(receipt, activeKey), now);
    QVariantMap next;
    next.insert(shownKey, show ? now : shownAt.value_or(now));
    next.insert(activeKey, now);
    defaults.setVariant(key(petID), next);
    return show;
}

} // namespace palvine
