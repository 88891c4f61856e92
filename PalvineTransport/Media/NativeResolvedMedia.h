#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

namespace palvine {

// A local file that holds a media body, and the action that ends its use. The holder awaits `finish`
// exactly once, after its last read; until then the file stays in place.
struct NativeResolvedMedia {
    QString file;
    std::function<QCoro::Task<void>()> finish;

    // Ends the lease of `media`; nothing when it has no finish action.
    static QCoro::Task<void> end(NativeResolvedMedia media);
    // A finish action that runs `work` at once.
    static std::function<QCoro::Task<void>()> finishing(std::function<void()> work);
};

} // namespace palvine
