#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace palvine {

// The rule that gives a message of a thread its time chip. Pure: callable from any thread.
struct NativeChatStamp {
    NativeChatStamp() = delete;

    // Messages closer than this to the one before them get no chip.
    static constexpr double gapSeconds = 1800;

    // The chip text for `message` after `previous`, read against `now` in `zone` (the system's time
    // zone when absent) and the language of `locale`; none when no chip shows.
    static std::optional<QString> label(const ChatMessage& message, const std::optional<ChatMessage>& previous,
                                        const QDateTime& now, const QString& locale,
                                        const std::optional<QTimeZone>& zone = std::nullopt);
};

} // namespace palvine
