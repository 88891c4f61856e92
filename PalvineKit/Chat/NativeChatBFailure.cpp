#include "PalvineKit/Chat/NativeChatBFailure.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"

#include <array>
#include <utility>

namespace palvine::NativeChatBFailure {

std::optional<QString> codeOf(const std::exception_ptr& error)
{
    const std::optional<PalvineError> failure = palvineError(error);
    if (!failure || failure->kind() != PalvineError::Kind::server)
        return std::nullopt;
    JSONValue body;
    try {
        body = JSONValue::decode(failure->body().toUtf8());
    } catch (...) {
        return std::nullopt;
    }
    const JSONValue code = body["error"];
    if (code.isNull())
        return std::nullopt;
    return code.kind() == JSONValue::Kind::string ? code.string() : QString();
}

QString textKeyFor(const std::exception_ptr& error)
{
    static constexpr std::array<std::pair<const char*, const char*>, 7> keys{{
        {"reply_busy", "chatb.replyBusy"},
        {"reply_versions_full", "chatb.maxVersions"},
        {"reply_daily_limit", "chatb.dailyLimit"},
        {"reply_unavailable", "chatb.replyUnavailable"},
        {"memory_pinned_full", "chatb.pinCap"},
        {"memory changed", "chatb.memoryChanged"},
        {"pace_unavailable", "chatb.paceUnavailable"},
    }};
    if (const std::optional<QString> code = codeOf(error)) {
        for (const auto& [wire, key] : keys) {
            if (*code == QLatin1String(wire))
                return QString::fromLatin1(key);
        }
    }
    return QStringLiteral("chatb.failed");
}

bool isNotFound(const std::exception_ptr& error)
{
    const std::optional<PalvineError> failure = palvineError(error);
    return failure && failure->kind() == PalvineError::Kind::server && failure->status() == 404;
}

} // namespace palvine::NativeChatBFailure
