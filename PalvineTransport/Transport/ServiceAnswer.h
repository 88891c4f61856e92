#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"

namespace palvine {

// The one acceptance rule for the service's answers. An answer that was not HTTP is unreadable
// (PalvineError::invalidResponse); a status outside the accepted ones is the service's refusal
// (PalvineError::server with the status and the body's text, invalid bytes as U+FFFD).
class ServiceAnswer {
public:
    enum class Accepted {
        anySuccess,    // 200 to 299
        noContentOnly, // 204 alone: any other status, 200 included, is a refusal
        successOrGone, // 200 to 299, or 404 where a missing resource is the wanted outcome
    };

    ServiceAnswer() = delete;

    // Throws unless `reply` is accepted.
    static void accept(const HttpReply& reply, Accepted accepted = Accepted::anySuccess);
};

} // namespace palvine
