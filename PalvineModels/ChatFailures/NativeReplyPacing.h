#pragma once

#include <QString>
#include <QStringList>

namespace palvine {

// A companion reply cut at its first two sentence ends into at most three bubbles. Bubbles are
// untrimmed slices of the reply; together they give the reply back unless it is blank.
struct NativeReplyPacing {
    explicit NativeReplyPacing(const QString& reply);

    QStringList bubbles;

    // The pause in seconds before the bubble after `bubble` is shown.
    static double delay(const QString& bubble);

    bool operator==(const NativeReplyPacing&) const = default;
};

} // namespace palvine
