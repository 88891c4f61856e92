// Bedtime stories: ask the service to write one, and fetch its narration.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/RequestChecks.h"

namespace palvine {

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

} // namespace

QString PalvineClient::bedtimePath(const QString& companionID)
{
    if (!RequestChecks::isIdentifier(companionID, true))
        throw PalvineError::invalidResponse();
    return QStringLiteral("api/native/v1/companions/") + companionID + QStringLiteral("/bedtime/");
}

QCoro::Task<NativeBedtimeStory> PalvineClient::createBedtimeStory(QString companionID, NativeBedtimeRequest request,
                                                                  CancellationToken token)
{
    const QString path = bedtimePath(companionID) + QStringLiteral("story");
    // Keys as the record names them: this body is not converted to snake case.
    const QByteArray body = coding::encodeToBytes(request, coding::propertyNames);
    co_return co_await send<NativeBedtimeStory>(path, QStringLiteral("POST"), body, {}, storyTimeoutSeconds,
                                                std::move(token));
}

QCoro::Task<QByteArray> PalvineClient::bedtimeAudio(QString companionID, QString storyID, CancellationToken token)
{
    if (!isStoryAudioID(storyID))
        throw PalvineError::invalidResponse();
    const QString path = bedtimePath(companionID) + storyID + QStringLiteral("/audio");
    co_return co_await audioData(path, std::move(token));
}

} // namespace palvine
