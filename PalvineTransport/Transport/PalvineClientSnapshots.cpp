#include "PalvineTransport/Transport/PalvineClient.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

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

} // namespace

QString PalvineClient::meetingSnapshotKey(const QString& companionID, const QString& scene) const
{
    const QString day = m_clock->wallNow().toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("meeting/") + companionID + u'/' + scene + u'/' + NativeCopy::locale() + u'/' + day;
}

QCoro::Task<std::optional<NativeCapabilities>> PalvineClient::cachedCapabilities()
{
    return localSnapshot<NativeCapabilities>(m_snapshots, m_localAccount, m_auth->user(),
                                             QStringLiteral("capabilities"));
}

QCoro::Task<std::optional<CompanionCollection>> PalvineClient::cachedCompanions()
{
    return localSnapshot<CompanionCollection>(m_snapshots, m_localAccount, m_auth->user(),
                                              QStringLiteral("api/companions"));
}

QCoro::Task<std::optional<CompanionDetail>> PalvineClient::cachedCompanionDetail(QString companionID)
{
    return localSnapshot<CompanionDetail>(m_snapshots, m_localAccount, m_auth->user(),
                                          QStringLiteral("api/native/v1/companions/") + companionID);
}

QCoro::Task<std::optional<NativeMeetingDay>> PalvineClient::cachedMeetingDay(QString companionID, QString scene)
{
    return localSnapshot<NativeMeetingDay>(m_snapshots, m_localAccount, m_auth->user(),
                                           meetingSnapshotKey(companionID, scene));
}

} // namespace palvine
