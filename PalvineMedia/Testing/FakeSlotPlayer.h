#pragma once

#include "PalvineMedia/Player/SlotPlayer.h"
#include "Platform/Async/Clock.h"

#include <QList>

namespace palvine {

// A slot player for logic tests: GStreamer's real decode cannot run in virtual time. Time moves
// with the given clock while playing; tests decide when an item is ready, fails or ends.
class FakeSlotPlayer final : public SlotPlayer {
    Q_OBJECT
public:
    explicit FakeSlotPlayer(std::shared_ptr<Clock> clock, QObject* parent = nullptr);

    void replaceItem(const QString& localFile) override;
    void replaceItem(const QUrl& address) override
    {
        replaceItem(address.isLocalFile() ? address.toLocalFile() : address.toString());
    }
    bool hasItem() const override { return !m_file.isEmpty(); }
    ItemStatus itemStatus() const override { return m_status; }
    void play() override;
    void pause() override;
    bool isPlaying() const override { return m_playing && m_status == ItemStatus::ready; }
    double rate() const override { return m_playing ? m_rate : 0.0; }
    void setRate(double rate) override;
    void setMuted(bool muted) override { m_muted = muted; }
    bool isMuted() const override { return m_muted; }
    double currentTime() const override;
    double duration() const override { return hasItem() ? m_duration : qQNaN(); }
    void seekToStart() override;
    void seek(double seconds) override;
    bool isReadyForDisplay() const override { return m_status == ItemStatus::ready; }
    QImage currentFrame() const override { return m_frame; }

    // Test controls. Items of files whose name contains "broken" fail at once; others are ready
    // at once unless `readyAtOnce` is cleared.
    void makeReady();
    void fail();
    void end();
    void setTime(double seconds);
    void setDurationForNewItems(double seconds) { m_duration = seconds; }
    void setReadyAtOnce(bool ready) { m_readyAtOnce = ready; }
    void setFrame(QImage frame) { m_frame = std::move(frame); }
    QString file() const { return m_file; }
    int seeksToStart() const { return m_seeks; }
    QList<double> rateHistory() const { return m_rates; }

private:
    void settle();

    std::shared_ptr<Clock> m_clock;
    QString m_file;
    ItemStatus m_status = ItemStatus::none;
    bool m_playing = false;
    bool m_muted = false;
    bool m_readyAtOnce = true;
    double m_rate = 1.0;
    double m_duration = 3.0;
    double m_time = 0;
    Clock::Duration m_mark{};
    int m_seeks = 0;
    QList<double> m_rates;
    QImage m_frame;
};

// Hands out fake slot players and keeps a pointer to each for the test.
class FakeSlotPlayerFactory final : public SlotPlayerFactory {
public:
    explicit FakeSlotPlayerFactory(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}
    std::unique_ptr<SlotPlayer> makePlayer() override;
    QList<FakeSlotPlayer*> players;

private:
    std::shared_ptr<Clock> m_clock;
};

} // namespace palvine
