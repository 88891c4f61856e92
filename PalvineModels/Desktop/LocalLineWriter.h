#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace palvine {

// Rewrites a desktop line in the companion's style when a rewrite is available, and shows the rewrite
// only when it is safe and keeps "{name}"; otherwise the template. Nothing leaves the device.
struct LocalLineWriter {
    // (template, persona, language) -> the rewritten line; may throw.
    using Rewrite = std::function<QCoro::Task<QString>(QString, QString, QString)>;

    Rewrite rewrite; // empty: the writer never rewrites

    // The instructions and prompt an on-device model is given.
    static const QString& instructions();
    static QString prompt(const QString& templateText, const QString& persona, const QString& locale);

    // This desktop offers no on-device language model: the writer without a rewrite.
    static LocalLineWriter onDevice();

    // Never fails: the template whenever the rewrite is absent, fails, is unsafe, loses "{name}" or
    // arrives after `token` was cancelled.
    QCoro::Task<QString> line(QString templateText, QString persona, QString locale,
                              CancellationToken token = {}) const;
};

} // namespace palvine
