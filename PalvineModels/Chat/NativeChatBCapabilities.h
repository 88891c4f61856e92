#pragma once

namespace palvine {

// Which chat extras the chat screen offers; all off by default.
struct NativeChatBCapabilities {
    bool alternates = false;
    bool pins = false;
    bool pairedFeedback = false;
    bool firstMeeting = false;
    bool replyLength = false;
    bool memories = false;
    bool topics = false;
    bool callFollowUp = false;

    bool operator==(const NativeChatBCapabilities&) const = default;
};

} // namespace palvine
