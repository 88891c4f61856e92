#include "PalvineModels/ChatSend/NativeChatLatency.h"

#include "Platform/BundleInfo.h"

namespace palvine {

namespace {

JSONValue orNull(const std::optional<QString>& value)
{
    return value ? JSONValue(*value) : JSONValue();
}

JSONValue orNull(const std::optional<qint64>& value)
{
    return value ? JSONValue(*value) : JSONValue();
}

} // namespace

std::optional<QString> NativeChatLatency::currentAppVersion()
{
    const std::optional<QString> version = BundleInfo::string(QStringLiteral("CFBundleShortVersionString"));
    if (!version)
        return std::nullopt;
    const std::optional<QString> build = BundleInfo::string(QStringLiteral("CFBundleVersion"));
    if (!build)
        return std::nullopt;
    return *version + QStringLiteral(" (") + *build + u')';
}

JSONValue NativeChatLatency::body() const
{
    return JSONValue(JSONValue::Object{
        {QStringLiteral("message_id"), orNull(messageID)},
        {QStringLiteral("path"), JSONValue(coding::wireString(path))},
        {QStringLiteral("platform"), JSONValue(QStringLiteral("macos"))},
        {QStringLiteral("app_version"), orNull(appVersion)},
        {QStringLiteral("outcome"), JSONValue(coding::wireString(outcome))},
        {QStringLiteral("first_visible_ms"), orNull(firstVisibleMs)},
        {QStringLiteral("first_audio_ms"), orNull(firstAudioMs)},
        {QStringLiteral("complete_ms"), orNull(completeMs)},
    });
}

} // namespace palvine
