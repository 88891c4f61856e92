#pragma once

#include "PalvineModels/Preparation/CompanionPreparation.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// The progress of a companion the service is still preparing, with the repairs the user may ask for.
// A generation counter makes answers that arrive after invalidate() harmless. Observed through changed().
class PreparationSession : public QObject {
    Q_OBJECT
public:
    PreparationSession(PalvineClient* client, QString petId, QObject* parent = nullptr);

    QCoro::Task<void> refresh();
    QCoro::Task<void> resume();
    void invalidate();

    const std::optional<CompanionPreparation>& progress() const { return m_progress; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& notice() const { return m_notice; }
    bool readFailed() const { return m_readFailed; }
    qint64 generation() const { return m_generation; }

signals:
    void changed();

private:
    template <typename T> void assign(T& field, T value);
    void release(qint64 generation);
    void endRead(qint64 generation);
    void endRepair(qint64 generation);

    std::function<QCoro::Task<CompanionPreparation>()> m_read;
    std::function<QCoro::Task<void>(PreparationRepair)> m_repair;
    std::optional<CompanionPreparation> m_progress;
    bool m_busy = false;
    std::optional<QString> m_notice;
    bool m_readFailed = false;
    qint64 m_generation = 0;
};

} // namespace palvine
