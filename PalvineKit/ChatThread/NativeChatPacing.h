#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// What the thread's views use of the conversation's reply pacer: which reply is being revealed, its
// pieces and how many show. The chat state's pacer implements it and emits changed() on every change.
class NativeChatPacing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The reply being revealed.
    virtual std::optional<QString> messageID() const = 0;
    // The pieces of that reply.
    virtual QStringList bubbles() const = 0;
    // The pieces revealed so far.
    virtual int visibleCount() const = 0;
    // True shows every piece at once (also when it already was true); false changes nothing more.
    virtual void setReduceMotion(bool reduceMotion) = 0;
    // The pieces a streaming reply shows of `text`: all of them when motion is reduced or the pacer
    // was interrupted, else only the first.
    virtual QStringList streamingBubbles(const QString& text) const = 0;

signals:
    void changed();
};

} // namespace palvine
