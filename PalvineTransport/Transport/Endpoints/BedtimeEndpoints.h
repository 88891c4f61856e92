#pragma once

#include "PalvineModels/Bedtime/NativeBedtimeRequest.h"
#include "PalvineModels/Bedtime/NativeBedtimeStory.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// Bedtime stories under "api/native/v1/companions/{id}/bedtime/": ask the service to write one, and
// fetch its narration. Got from `client.bedtime()`; it holds the client weakly, so a call ends as
// cancelled once the client is gone.
class BedtimeEndpoints {
public:
    explicit BedtimeEndpoints(PalvineClient& client) : m_client(&client) {}

    // Throws PalvineError::invalidResponse for an unusable identifier.
    static QString path(const QString& companionID);
    QCoro::Task<NativeBedtimeStory> createStory(QString companionID, NativeBedtimeRequest request,
                                                CancellationToken token = {}) const;
    // `storyID` is "bedtime:" and 64 lowercase hexadecimal digits.
    QCoro::Task<QByteArray> audio(QString companionID, QString storyID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
