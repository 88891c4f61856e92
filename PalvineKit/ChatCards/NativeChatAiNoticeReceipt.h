#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace palvine {

class UserDefaults;

// When the AI notice comes back for a companion: after half an hour away from the chat, or after
// three hours of chatting since it last showed. The receipt is kept per companion in the defaults.
struct NativeChatAiNoticeReceipt {
    NativeChatAiNoticeReceipt() = delete;

    static constexpr double repeatInterval = 10800;
    static constexpr double idleGap = 1800;

    // Instants are seconds since 1970-01-01 UTC.
    static bool shouldShow(std::optional<double> shownAt, std::optional<double> lastActiveAt, double now);
    // Reads the receipt, applies the rule, writes the receipt back (every time) and answers the rule.
    static bool claim(const QString& petID, double now, UserDefaults& defaults);
    static QString key(const QString& petID);
};

} // namespace palvine
