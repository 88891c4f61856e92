#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace palvine {

// Serialises the playback core's scene steps (walk out, dissolve, walk in, or one fallback step):
// holds a lease while a hand-over runs, publishes its phase, re-checks after every body that it is
// still wanted and lets go on every way out. What a step shows is the caller's body.
class SceneHandover final : public QObject {
    Q_OBJECT
public:
    enum class Phase { exit, dissolve, enter, fallback };
    using Body = std::function<QCoro::Task<void>()>;
    using Check = std::function<bool()>;

    using QObject::QObject;

    std::optional<Phase> phase() const { return m_phase; }
    std::optional<QUuid> lease() const { return m_lease; }
    bool isHandingOver() const { return m_lease.has_value(); }

    void reset();
    // Throws PalvineError::invalidResponse when a hand-over already runs, CancellationError when
    // cancelled, taken over or no longer wanted, and a body's own error unchanged.
    QCoro::Task<void> runSingleStep(Check isCurrent, Body step, CancellationToken token = {});
    QCoro::Task<void> handOver(bool walk, Check isCurrent, Body exit, Body dissolve, Body enter, Body fallback,
                               CancellationToken token = {});

signals:
    void changed();

private:
    void setLease(std::optional<QUuid> lease);
    void setPhase(std::optional<Phase> phase);
    void release(const QUuid& lease);
    void ensureCurrent(const QUuid& lease, const Check& isCurrent, const CancellationToken& token) const;
    QUuid take();

    std::optional<Phase> m_phase;
    std::optional<QUuid> m_lease;
};

} // namespace palvine
