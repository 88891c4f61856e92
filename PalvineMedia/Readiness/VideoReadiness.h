#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <chrono>

namespace palvine {

// Proves that a downloaded clip file decodes before it is shown: decodes its first video frame
// off the main thread and reports the frame's pixel size. Nothing is cached.
class VideoReadiness {
public:
    struct Proof {
        int width = 0;
        int height = 0;
        bool operator==(const Proof&) const = default;
    };

    // A file that has not decoded its first frame by then is not ready.
    static constexpr std::chrono::milliseconds defaultTimeout{5000};

    explicit VideoReadiness(std::chrono::milliseconds timeout = defaultTimeout) : m_timeout(timeout) {}

    // Throws PalvineError::invalidResponse for a non-file address, a file without a decodable video
    // track or one that takes longer than the time-out; CancellationError when `token` is cancelled.
    QCoro::Task<Proof> proof(QUrl file, CancellationToken token = {}) const;

private:
    std::chrono::milliseconds m_timeout;
};

} // namespace palvine
