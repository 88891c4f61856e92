#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Life/NativeLifeFeature.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

namespace {

const QStringList& tripKinds()
{
    static const QStringList kinds{QStringLiteral("enter_scene"), QStringLiteral("exit_scene")};
    return kinds;
}

// The trip's identifier in the companion's settings: "trip" then "id", only when it is text.
QString tripID(const std::optional<CompanionDetail>& detail)
{
    if (!detail)
        return {};
    const JSONValue id = detail->pet.settings[QStringLiteral("trip")][QStringLiteral("id")];
    return id.kind() == JSONValue::Kind::string ? id.string() : QString();
}

} // namespace

bool RoomView::allReady(const QStringList& kinds, const QSet<QString>& ready)
{
    if (kinds.isEmpty())
        return true;
    if (ready.isEmpty())
        return false;
    return std::all_of(kinds.begin(), kinds.end(), [&](const QString& kind) { return ready.contains(kind); });
}

QString RoomView::tripKey() const
{
    const bool active = m_core && m_core->isActive();
    const bool ready = m_core && allReady(tripKinds(), m_core->readyKinds());
    return QStringLiteral("trip|") + tripID(m_model ? m_model->detail() : std::nullopt) + u'|' +
           QString::number(m_core ? m_core->generation() : 0) + u'|' +
           (active ? QStringLiteral("true") : QStringLiteral("false")) + u'|' +
           (ready ? QStringLiteral("true") : QStringLiteral("false"));
}

void RoomView::runTasks()
{
    if (!m_onScreen || !m_model || !m_context)
        return;
    loadRoomList();

    const QString trip = tripKey();
    if (trip != m_tripKey) {
        m_tripKey = trip;
        const std::optional<CompanionDetail>& detail = m_model->detail();
        const bool enabled = NativeLifeFeature(NativeLifeFeature::trip).enabled(m_model->lifeFeatures());
        if (detail && enabled && m_core && m_core->isActive()) {
            const bool away = !detail->pet.settings[QStringLiteral("trip")].isNull();
            const QPointer<CompanionPlaybackCore> core(m_core);
            const QUuid owner = m_context->id();
            m_tripTask.start(
                [core, away, owner](CancellationToken token) -> QCoro::Task<void> {
                    if (!core)
                        co_return;
                    QCoro::Task<void> presenting = core->setTripAway(away, owner, token);
                    co_await std::move(presenting);
                },
                TaskHandle::IgnoreResult(),
                [core](std::exception_ptr error) {
                    if (core && !isCancellation(error))
                        core->showStatus(QStringLiteral("b2.trip_footage"));
                });
        } else {
            m_tripTask.cancel();
        }
    }

    const std::optional<QString> intro = m_model->detail() ? std::optional(m_model->detail()->pet.id) : std::nullopt;
    if (intro != m_introKey) {
        m_introKey = intro;
        // The card's kicker and text come from the catalogue: fetched once when it is missing.
        const bool templated = m_model->detail() && m_model->detail()->pet.template_;
        if (firstIntroCard() && m_model->catalog().isEmpty() && templated) {
            const QPointer<MacAppModel> model(m_model);
            m_introTask.start([model](CancellationToken) -> QCoro::Task<void> {
                if (!model)
                    co_return;
                QCoro::Task<void> load = model->loadCatalog();
                co_await std::move(load);
            });
        }
    }
}

void RoomView::cancelTasks()
{
    m_tripTask.cancel();
    m_introTask.cancel();
    m_roomListTask.cancel();
    m_tripKey.clear();
    m_introKey.reset();
    m_roomListKey.clear();
}

} // namespace palvine
