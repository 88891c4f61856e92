#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/ChatFailures/NativeReplyPacing.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskHandle.h"

#include <QObject>

#include <memory>
#include <optional>

namespace palvine {

// The reveal of one companion reply in up to three bubbles, each after a pause that grows with the
// bubble before it. Observed through changed(), which fires only on real changes.
class NativeChatPacer : public QObject {
    Q_OBJECT
public:
    explicit NativeChatPacer(std::shared_ptr<Clock> clock = Clock::shared(), QObject* parent = nullptr);

    const std::optional<QString>& messageID() const { return m_messageID; }
    const NativeReplyPacing& pacing() const { return m_pacing; }
    qsizetype visibleCount() const { return m_visibleCount; }
    bool reduceMotion() const { return m_reduceMotion; }
    bool interrupted() const { return m_interrupted; }
    bool isPacing() const { return m_visibleCount < m_pacing.bubbles.size(); }

    // Paces a companion reply of the language model (any source with `force`); the same reply with the
    // same bubbles leaves a running reveal alone.
    void begin(const ChatMessage& message, bool force = false);
    // Shows every bubble now, and later replies whole until showAll() or reset().
    void interrupt();
    void showAll();
    void reset();
    // Writing true always interrupts, also when it was already on.
    void setReduceMotion(bool on);
    void setInterrupted(bool on);

    // The bubbles of a reply still streaming in: only the first while paced.
    QStringList streamingPieces(const QString& text) const;

signals:
    void changed();

private:
    void setVisibleCount(qsizetype count);
    void startReveal();

    std::shared_ptr<Clock> m_clock;
    std::optional<QString> m_messageID;
    NativeReplyPacing m_pacing{QString()};
    qsizetype m_visibleCount = 0;
    bool m_reduceMotion = false;
    bool m_interrupted = false;
    TaskHandle m_reveal{this};
};

} // namespace palvine
