#pragma once

#include "PalvineModels/Account/StateResponse.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

class PalvineClient;

// The one channel through which an opened companion's state is written: one PATCH at a time, in call
// order, each expecting the revision the service returned for the write before it. Lives on the main
// thread; its writes keep what they need alive, so the owner may drop it at any time.
class StateWriteCoordinator {
public:
    StateWriteCoordinator(PalvineClient* client, QString petId, qint64 revision);
    ~StateWriteCoordinator();
    StateWriteCoordinator(const StateWriteCoordinator&) = delete;
    StateWriteCoordinator& operator=(const StateWriteCoordinator&) = delete;

    // The service's answer to exactly this write. Throws CancellationError when the coordinator is
    // inactive, was reset or deactivated meanwhile, or `token` was cancelled while waiting (the write
    // itself still completes); the client's error when the service refused or could not be reached.
    QCoro::Task<StateResponse> write(JSONValue::Object body, CancellationToken token = {});
    // A write of the given keys only; throws PalvineError::invalidResponse before enqueueing for an
    // affection that is not finite, negative touches or an offset outside -840...840 minutes.
    QCoro::Task<StateResponse> update(std::optional<double> affection, std::optional<qint64> touchesToday,
                                      std::optional<QDateTime> lastSeenAt, std::optional<qint64> tzOffsetMinutes,
                                      CancellationToken token = {});
    // The scene and look were changed through another channel: the next write re-reads the companion
    // and goes out only when the service shows exactly these (else a 409 without a request).
    void noteExternalChange(QString scene, std::optional<JSONValue> look);
    void reset(qint64 revision);
    // A revision read from the service: the next write expects it. Writes already queued keep their
    // place and their own chain of revisions, so none is lost.
    void takeRevision(qint64 revision);
    void deactivate();

    // Retires a writer its owner let go: a last write first when one is given (its outcome is not
    // read), then deactivation.
    static QCoro::Task<void> retire(std::shared_ptr<StateWriteCoordinator> writer,
                                    std::optional<JSONValue::Object> lastWrite);

    qint64 revision() const;
    bool isActive() const;
    const QString& petId() const;

    // The body `update` makes, checked; exposed for the callers that build the same keys.
    static JSONValue::Object updateBody(std::optional<double> affection, std::optional<qint64> touchesToday,
                                        std::optional<QDateTime> lastSeenAt, std::optional<qint64> tzOffsetMinutes);
    // The device's offset from UTC in whole minutes, east positive.
    static qint64 currentOffsetMinutes();

    struct Core;
    struct Write;

private:
    std::shared_ptr<Core> m_core;
};

} // namespace palvine
