#include "PalvineMedia/Arrival/CompanionArrival.h"

#include "Platform/UserDefaults.h"

#include <QCryptographicHash>

#include <cmath>

namespace palvine {

using namespace std::chrono_literals;

CompanionArrival::CompanionArrival(UserDefaults* defaults, std::function<double()> now, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_now(std::move(now))
{
}

UserDefaults& CompanionArrival::defaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::standard();
}

void CompanionArrival::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit changed();
}

void CompanionArrival::setReducedMotion(bool reduced)
{
    if (m_reducedMotion == reduced)
        return;
    m_reducedMotion = reduced;
    emit changed();
}

QString CompanionArrival::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::settled:
        return QString::fromLatin1("settled");
    case Phase::waiting:
        return QString::fromLatin1("waiting");
    case Phase::revealing:
        return QString::fromLatin1("revealing");
    }
    return {};
}

QString CompanionArrival::receiptKey(const QString& userID, const QString& companionID)
{
    const QByteArray bytes = userID.toUtf8() + QByteArray(1, '\0') + companionID.toUtf8();
    return QString::fromLatin1("palvine.arrival.v1.") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

double CompanionArrival::elapsed() const
{
    const double e = m_now() - m_started;
    return std::isnan(e) || e < 0 ? 0 : e;
}

QString CompanionArrival::statusKey() const
{
    double e = m_now() - m_started;
    if (e >= 0 && e > 20)
        return QString::fromLatin1("arrival.chat");
    e = m_now() - m_started;
    if (e >= 0 && e > 8)
        return QString::fromLatin1("arrival.slow");
    return QString::fromLatin1(m_memorial ? "arrival.memorial" : "arrival.coming");
}

void CompanionArrival::begin(const QString& userID, const QString& companionID, int epoch, const QString& kitID,
                             bool reducedMotion)
{
    reset(epoch);
    if (userID.isEmpty() || companionID.isEmpty())
        return;
    m_receipt = receiptKey(userID, companionID);
    m_memorial = kitID.contains(QString::fromLatin1("memorial"));
    m_reducedMotion = reducedMotion;
    m_started = m_now();
    if (!defaults().boolValue(*m_receipt).value_or(false))
        m_phase = Phase::waiting;
    emit changed();
}

void CompanionArrival::reset(int epoch)
{
    m_epoch = epoch;
    m_phase = Phase::settled;
    m_plate.reset();
    m_fallback.reset();
    m_receipt.reset();
    emit changed();
}

void CompanionArrival::present(const QUrl& file, bool asPlate, int epoch)
{
    if (epoch != m_epoch)
        return;
    (asPlate ? m_plate : m_fallback) = file;
    emit changed();
}

void CompanionArrival::reveal(int epoch)
{
    if (epoch == m_epoch && m_phase == Phase::waiting)
        setPhase(Phase::revealing);
}

void CompanionArrival::finish(int epoch)
{
    if (epoch != m_epoch || m_phase != Phase::revealing)
        return;
    if (m_receipt)
        defaults().setBool(*m_receipt, true);
    setPhase(Phase::settled);
}

QCoro::Task<bool> CompanionArrival::waitUntilSettled(int epoch, Clock::Duration timeout, std::shared_ptr<Clock> clock,
                                                     CancellationToken token)
{
    const auto deadline = clock->monotonicNow() + timeout;
    for (;;) {
        if (m_phase == Phase::settled)
            co_return m_epoch == epoch && !token.isCancelled();
        if (m_epoch != epoch || token.isCancelled() || clock->monotonicNow() >= deadline)
            co_return false;
        try {
            co_await clock->sleep(40ms, token);
        } catch (...) {
            co_return false;
        }
    }
}

} // namespace palvine
