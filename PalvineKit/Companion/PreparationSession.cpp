#include "PalvineKit/Companion/PreparationSession.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/CatalogueEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

PreparationSession::PreparationSession(PalvineClient* client, QString petId, QObject* parent) : QObject(parent)
{
    const QPointer<PalvineClient> guarded(client);
    m_read = [guarded, petId]() { return guarded->catalogue().preparation(petId); };
    m_repair = [guarded, petId](PreparationRepair repair) {
        return guarded->catalogue().triggerPreparation(petId, repair == PreparationRepair::restart);
    };
}

template <typename T> void PreparationSession::assign(T& field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    emit changed();
}

void PreparationSession::release(qint64 generation)
{
    if (m_generation == generation)
        assign(m_busy, false);
}

void PreparationSession::endRead(qint64 generation)
{
    if (m_generation == generation) {
        assign(m_readFailed, true);
        assign(m_notice, std::optional<QString>());
    }
    release(generation);
}

void PreparationSession::endRepair(qint64 generation)
{
    if (m_generation == generation) {
        assign(m_readFailed, false);
        assign(m_notice,
               std::optional<QString>(NativeCopy::text(QStringLiteral("native.unavailable"), NativeCopy::locale())));
    }
    release(generation);
}

QCoro::Task<void> PreparationSession::refresh()
{
    if (m_busy)
        co_return;
    const QPointer<PreparationSession> self(this);
    assign(m_busy, true);
    const qint64 generation = m_generation;
    std::optional<CompanionPreparation> read;
    try {
        CompanionPreparation answer = co_await m_read();
        read = std::move(answer);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!read) {
        endRead(generation);
        co_return;
    }
    if (m_generation == generation) {
        m_progress = std::move(read);
        emit changed();
        assign(m_notice, std::optional<QString>());
        assign(m_readFailed, false);
    }
    release(generation);
}

QCoro::Task<void> PreparationSession::resume()
{
    if (m_busy || !m_progress || m_progress->repairs().isEmpty())
        co_return;
    const QPointer<PreparationSession> self(this);
    assign(m_busy, true);
    const qint64 generation = m_generation;
    std::optional<CompanionPreparation> fresh;
    try {
        CompanionPreparation answer = co_await m_read();
        fresh = std::move(answer);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!fresh) {
        endRead(generation);
        co_return;
    }
    if (m_generation != generation) {
        release(generation);
        co_return;
    }
    m_progress = fresh;
    emit changed();
    assign(m_notice, std::optional<QString>());
    assign(m_readFailed, false);
    for (const PreparationRepair repair : fresh->repairs()) {
        if (m_generation != generation) {
            release(generation);
            co_return;
        }
        bool repaired = true;
        try {
            co_await m_repair(repair);
        } catch (...) {
            repaired = false;
        }
        if (!self)
            co_return;
        if (!repaired) {
            endRepair(generation);
            co_return;
        }
    }
    if (m_generation != generation) {
        release(generation);
        co_return;
    }
    std::optional<CompanionPreparation> after;
    try {
        CompanionPreparation answer = co_await m_read();
        after = std::move(answer);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!after) {
        endRead(generation);
        co_return;
    }
    if (m_generation == generation) {
        m_progress = std::move(after);
        emit changed();
    }
    release(generation);
}

void PreparationSession::invalidate()
{
    assign(m_generation, m_generation + 1);
    assign(m_busy, false);
}

} // namespace palvine
