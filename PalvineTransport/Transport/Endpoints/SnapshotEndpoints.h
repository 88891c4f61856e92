#pragma once

#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Meeting/NativeMeetingDay.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// Local snapshots: the last good answers of the local account, for use without the network. Nothing
// unless the signed-in user is the local account and a usable snapshot is stored. Got from
// `client.cached()`; it holds the client weakly, so a read of a gone client answers nothing.
class SnapshotEndpoints {
public:
    explicit SnapshotEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<std::optional<NativeCapabilities>> capabilities() const;
    QCoro::Task<std::optional<CompanionCollection>> companions() const;
    QCoro::Task<std::optional<CompanionDetail>> companionDetail(QString companionID) const;
    QCoro::Task<std::optional<NativeMeetingDay>> meetingDay(QString companionID, QString scene) const;
    // "meeting/<companion>/<scene>/<language>/<today in UTC, yyyy-MM-dd>": one companion, scene, language and day.
    QString meetingKey(const QString& companionID, const QString& scene) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
