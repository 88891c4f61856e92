#pragma once

#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace palvine {

class UserDefaults;

// The short greeting the first time a companion is opened in its room on this device: a still of the
// room while the first clip gets ready, then a fade into the video. Seen arrivals are remembered per
// user and companion, so each plays once.
class CompanionArrival final : public QObject {
    Q_OBJECT
public:
    enum class Phase { settled, waiting, revealing };
    static constexpr double revealSeconds = 0.8;

    // `now` answers seconds on a monotonic clock.
    CompanionArrival(UserDefaults* defaults, std::function<double()> now, QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    // Where receipts go; the standard store when none is set.
    void setDefaults(UserDefaults* defaults) { m_defaults = defaults; }
    bool isInProgress() const { return m_phase != Phase::settled; }
    bool showsMotion() const { return isInProgress() && !m_reducedMotion; }
    bool memorial() const { return m_memorial; }
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    int epoch() const { return m_epoch; }
    std::optional<QUrl> plate() const { return m_plate; }
    std::optional<QUrl> fallback() const { return m_fallback; }
    std::optional<QString> receipt() const { return m_receipt; }
    double elapsed() const;
    QString statusKey() const;
    static QString phaseName(Phase phase);
    // "palvine.arrival.v1." and the SHA-256 of the user, a NUL and the companion, in lower-case hex.
    static QString receiptKey(const QString& userID, const QString& companionID);

    void begin(const QString& userID, const QString& companionID, int epoch, const QString& kitID, bool reducedMotion);
    void reset(int epoch);
    void present(const QUrl& file, bool asPlate, int epoch);
    void reveal(int epoch);
    void finish(int epoch);
    QCoro::Task<bool> waitUntilSettled(int epoch, Clock::Duration timeout, std::shared_ptr<Clock> clock,
                                       CancellationToken token = {});

signals:
    void changed();

private:
    void setPhase(Phase phase);
    UserDefaults& defaults() const;

    Phase m_phase = Phase::settled;
    bool m_memorial = false;
    bool m_reducedMotion = false;
    int m_epoch = 0;
    std::optional<QUrl> m_plate;
    std::optional<QUrl> m_fallback;
    double m_started = 0;
    std::optional<QString> m_receipt;
    UserDefaults* m_defaults;
    std::function<double()> m_now;
};

} // namespace palvine
