#pragma once

#include <QString>

namespace palvine {

// The companion reply a user reports; its message identifier is its identity.
struct ChatReplyReport {
    QString petID;
    QString messageID;

    const QString& id() const { return messageID; }
    bool operator==(const ChatReplyReport&) const = default;
};

} // namespace palvine
