#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomTouchLayer.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "Platform/Async/Clock.h"

namespace palvine {

void RoomView::handleStageHover(std::optional<QPointF> at)
{
    m_hoverPoint = at;
    if (!at) {
        // A look-up still on its way is dropped.
        m_hoverQuery = QUuid::createUuid();
        return;
    }
    if (!m_model || !m_context || touchBlocked() || m_touch->pressing() || m_context->playTrayPresented())
        return;
    const double uptime = std::chrono::duration<double>(Clock::shared()->monotonicNow()).count();
    if (!m_hoverThrottle.shouldLookUp(*at, uptime))
        return;
    const QUuid query = QUuid::createUuid();
    m_hoverQuery = query;
    const QPointer<MacAppModel> model(m_model);
    const QUuid owner = m_context->id();
    const QPointF point = *at;
    m_hoverTask.start(
        [model, point, owner](CancellationToken) -> QCoro::Task<std::optional<QString>> {
            if (!model)
                co_return std::nullopt;
            QCoro::Task<std::optional<QString>> zone = model->roomEngine().zone(point, owner);
            co_return co_await std::move(zone);
        },
        [this, query](std::optional<QString> zone) {
            if (m_hoverQuery == query && m_hoverPoint)
                m_hoverZone = std::move(zone);
        });
}

} // namespace palvine
