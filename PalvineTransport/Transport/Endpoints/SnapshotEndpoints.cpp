#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"

namespace palvine {

SnapshotEndpoints PalvineClient::cached()
{
    return SnapshotEndpoints(*this);
}

namespace {

// The snapshot of `key` for the local account, decoded as a live answer would be. Nothing unless the
// signed-in user is the local account: that test keeps another user's data out.
template <typename T>
QCoro::Task<std::optional<T>> localSnapshot(std::shared_ptr<ReplySnapshots> snapshots, std::optional<QString> account,
                                            std::optional<AuthUser> user, QString key)
{
    if (!snapshots || !account || !user || user->id != *account)
        co_return std::nullopt;
    std::optional<T> value;
    const auto decode = [&value](const QByteArray& data) { value.emplace(coding::decode<T>(data, coding::wire)); };
    const bool found = co_await snapshots->load(std::move(key), *account, decode);
    if (!found)
        co_return std::nullopt;
    co_return value;
}

// Reads `key` of the client's local account; nothing once the client is gone.
template <typename T> QCoro::Task<std::optional<T>> clientSnapshot(const QPointer<PalvineClient>& client, QString key)
{
    if (!client)
        return localSnapshot<T>(nullptr, std::nullopt, std::nullopt, std::move(key));
    return localSnapshot<T>(client->snapshots(), client->localAccount(), client->auth().user(), std::move(key));
}

} // namespace

QString SnapshotEndpoints::meetingKey(const QString& companionID, const QString& scene) const
{
    const QDateTime now = m_client ? m_client->clock()->wallNow() : QDateTime::currentDateTimeUtc();
    const QString day = now.toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("meeting/") + companionID + u'/' + scene + u'/' + NativeCopy::locale() + u'/' + day;
}

QCoro::Task<std::optional<NativeCapabilities>> SnapshotEndpoints::capabilities() const
{
    return clientSnapshot<NativeCapabilities>(m_client, QStringLiteral("capabilities"));
}

QCoro::Task<std::optional<CompanionCollection>> SnapshotEndpoints::companions() const
{
    return clientSnapshot<CompanionCollection>(m_client, QStringLiteral("api/companions"));
}

QCoro::Task<std::optional<CompanionDetail>> SnapshotEndpoints::companionDetail(QString companionID) const
{
    return clientSnapshot<CompanionDetail>(m_client, QStringLiteral("api/native/v1/companions/") + companionID);
}

QCoro::Task<std::optional<NativeMeetingDay>> SnapshotEndpoints::meetingDay(QString companionID, QString scene) const
{
    return clientSnapshot<NativeMeetingDay>(m_client, meetingKey(companionID, scene));
}

} // namespace palvine
