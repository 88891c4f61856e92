#include "PalvineKit/Chat/NativeChatPacer.h"

#include "Platform/ObservableValue.h"

#include <chrono>

namespace palvine {

NativeChatPacer::NativeChatPacer(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
}

void NativeChatPacer::begin(const ChatMessage& message, bool force)
{
    if (message.role != QLatin1String("pet"))
        return;
    if (message.source != QStringLiteral("llm") && !force)
        return;
    NativeReplyPacing pacing(message.displayContent());
    const bool sameMessage = m_messageID == message.id;
    if (sameMessage && pacing == m_pacing)
        return;

    m_reveal.cancel();
    bool moved = setIfDifferent(m_messageID, std::optional<QString>(message.id));
    moved = setIfDifferent(m_pacing, std::move(pacing)) || moved;
    const qsizetype count = m_pacing.bubbles.size();
    qsizetype visible = 0;
    if (m_reduceMotion || m_interrupted)
        visible = count;
    else if (sameMessage)
        visible = std::min(count, m_visibleCount);
    else
        visible = count > 0 ? 1 : 0;
    moved = setIfDifferent(m_visibleCount, visible) || moved;
    if (moved)
        emit changed();
    startReveal();
}

void NativeChatPacer::startReveal()
{
    m_reveal.start([this](TaskRun run) -> QCoro::Task<void> {
        while (m_visibleCount < m_pacing.bubbles.size()) {
            const qsizetype shown = m_visibleCount > 0 ? m_visibleCount - 1 : 0;
            const double seconds = NativeReplyPacing::delay(m_pacing.bubbles.at(shown));
            // Whole milliseconds: the pauses are tenths of seconds, and virtual time steps in milliseconds.
            const auto pause =
                std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(qRound64(seconds * 1000)));
            co_await run(m_clock->sleep(pause, run.token()));
            setVisibleCount(m_visibleCount + 1);
        }
    });
}

void NativeChatPacer::setVisibleCount(qsizetype count)
{
    if (setIfDifferent(m_visibleCount, count))
        emit changed();
}

void NativeChatPacer::interrupt()
{
    m_reveal.cancel();
    bool moved = setIfDifferent(m_interrupted, true);
    moved = setIfDifferent(m_visibleCount, m_pacing.bubbles.size()) || moved;
    if (moved)
        emit changed();
}

void NativeChatPacer::showAll()
{
    interrupt();
    setInterrupted(false);
}

void NativeChatPacer::reset()
{
    interrupt();
    bool moved = setIfDifferent(m_messageID, std::optional<QString>());
    moved = setIfDifferent(m_pacing, NativeReplyPacing(QString())) || moved;
    moved = setIfDifferent(m_visibleCount, qsizetype(0)) || moved;
    moved = setIfDifferent(m_interrupted, false) || moved;
    if (moved)
        emit changed();
}

void NativeChatPacer::setReduceMotion(bool on)
{
    if (setIfDifferent(m_reduceMotion, on))
        emit changed();
    if (on)
        interrupt();
}

void NativeChatPacer::setInterrupted(bool on)
{
    if (setIfDifferent(m_interrupted, on))
        emit changed();
}

QStringList NativeChatPacer::streamingPieces(const QString& text) const
{
    const NativeReplyPacing pacing(text);
    if (m_reduceMotion || m_interrupted || pacing.bubbles.size() <= 1)
        return pacing.bubbles;
    return {pacing.bubbles.first()};
}

} // namespace palvine
