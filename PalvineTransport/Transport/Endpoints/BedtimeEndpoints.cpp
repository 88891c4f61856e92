#include "PalvineTransport/Transport/Endpoints/BedtimeEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"
#include "Platform/Async/EnsureAlive.h"

namespace palvine {

BedtimeEndpoints PalvineClient::bedtime()
{
    return BedtimeEndpoints(*this);
}

namespace {

// Writing a story takes the service minutes.
constexpr double storyTimeoutSeconds = 260;

bool isStoryAudioID(const QString& storyID)
{
    static const QLatin1String prefix("bedtime:");
    if (storyID.size() != prefix.size() + 64 || !storyID.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < storyID.size(); ++i) {
        const char16_t u = storyID.at(i).unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall storyCall(const QString& companionID, const NativeBedtimeRequest& request)
{
    // Keys as the record names them: this body is not converted to snake case.
    return ServiceCall{BedtimeEndpoints::path(companionID) + QStringLiteral("story"),
                       QStringLiteral("POST"),
                       coding::encodeToBytes(request, coding::propertyNames),
                       {},
                       storyTimeoutSeconds};
}

QString audioPath(const QString& companionID, const QString& storyID)
{
    if (!isStoryAudioID(storyID))
        throw PalvineError::invalidResponse();
    return BedtimeEndpoints::path(companionID) + storyID + QStringLiteral("/audio");
}

QCoro::Task<NativeBedtimeStory> writeStory(QPointer<PalvineClient> client, QString companionID,
                                           NativeBedtimeRequest request, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = storyCall(companionID, request);
    co_return co_await client->send<NativeBedtimeStory>(std::move(call), std::move(token));
}

QCoro::Task<QByteArray> fetchAudio(QPointer<PalvineClient> client, QString companionID, QString storyID,
                                   CancellationToken token)
{
    ensureAlive(client);
    const QString path = audioPath(companionID, storyID);
    co_return co_await client->audioData(path, std::move(token));
}

} // namespace

QString BedtimeEndpoints::path(const QString& companionID)
{
    if (!RequestChecks::isIdentifier(companionID, true))
        throw PalvineError::invalidResponse();
    return QStringLiteral("api/native/v1/companions/") + companionID + QStringLiteral("/bedtime/");
}

QCoro::Task<NativeBedtimeStory> BedtimeEndpoints::createStory(QString companionID, NativeBedtimeRequest request,
                                                              CancellationToken token) const
{
    return writeStory(m_client, std::move(companionID), std::move(request), std::move(token));
}

QCoro::Task<QByteArray> BedtimeEndpoints::audio(QString companionID, QString storyID, CancellationToken token) const
{
    return fetchAudio(m_client, std::move(companionID), std::move(storyID), std::move(token));
}

} // namespace palvine
