#pragma once

#include "PalvineModels/Rooms/NativeRoomVisit.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// Entering a companion's room: the visit record, the spoken welcome and the first greeting line. Got
// from `client.room()`; it holds the client weakly, so a call ends as cancelled once the client is gone.
class RoomEndpoints {
public:
    explicit RoomEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<NativeRoomVisit> recordVisit(QString companionID, QUuid requestID, CancellationToken token = {}) const;
    // The audio bytes of a spoken line (at most 8 MiB of "audio/").
    QCoro::Task<QByteArray> welcomeVoice(QString companionID, QString text, std::optional<QString> receipt = {},
                                         CancellationToken token = {}) const;
    QCoro::Task<std::optional<QString>> firstGreetingLine(QString companionID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
