#include "PalvineMedia/Scene/SceneHandover.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

void SceneHandover::setLease(std::optional<QUuid> lease)
{
    if (m_lease == lease)
        return;
    m_lease = lease;
    emit changed();
}

void SceneHandover::setPhase(std::optional<Phase> phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit changed();
}

void SceneHandover::reset()
{
    setLease(std::nullopt);
    setPhase(std::nullopt);
}

void SceneHandover::release(const QUuid& lease)
{
    if (m_lease != lease)
        return;
    setLease(std::nullopt);
    setPhase(std::nullopt);
}

void SceneHandover::ensureCurrent(const QUuid& lease, const Check& isCurrent, const CancellationToken& token) const
{
    if (token.isCancelled() || m_lease != lease || !isCurrent())
        throw CancellationError();
}

QUuid SceneHandover::take()
{
    if (m_lease)
        throw PalvineError::invalidResponse();
    const QUuid lease = QUuid::createUuid();
    setLease(lease);
    return lease;
}

QCoro::Task<void> SceneHandover::runSingleStep(Check isCurrent, Body step, CancellationToken token)
{
    const QUuid lease = take();
    setPhase(Phase::exit);
    try {
        if (token.isCancelled() || !isCurrent())
            throw CancellationError();
        auto body = step();
        co_await std::move(body);
        if (token.isCancelled() || m_lease != lease || !isCurrent())
            throw CancellationError();
    } catch (...) {
        release(lease);
        throw;
    }
    release(lease);
}

QCoro::Task<void> SceneHandover::handOver(bool walk, Check isCurrent, Body exit, Body dissolve, Body enter,
                                          Body fallback, CancellationToken token)
{
    const QUuid lease = take();
    try {
        ensureCurrent(lease, isCurrent, token);
        if (walk) {
            const std::pair<Phase, Body*> steps[] = {
                {Phase::exit, &exit}, {Phase::dissolve, &dissolve}, {Phase::enter, &enter}};
            for (const auto& [phase, body] : steps) {
                setPhase(phase);
                auto running = (*body)();
                co_await std::move(running);
                ensureCurrent(lease, isCurrent, token);
            }
        } else {
            setPhase(Phase::fallback);
            auto running = fallback();
            co_await std::move(running);
            ensureCurrent(lease, isCurrent, token);
        }
    } catch (...) {
        release(lease);
        throw;
    }
    release(lease);
}

} // namespace palvine
