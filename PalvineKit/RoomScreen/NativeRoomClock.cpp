#include "PalvineKit/RoomScreen/NativeRoomClock.h"

#include "PalvineKit/RoomScreen/NativeRoomClockFace.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineKit/Weather/NativeWeatherSession.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"

#include <QVBoxLayout>

#include <chrono>

namespace palvine {

NativeRoomClock::NativeRoomClock(PalvineClient* client, QString petID, QWidget* parent)
    : QAbstractButton(parent), m_session(new NativeWeatherSession(client, std::move(petID), this)),
      m_face(new NativeRoomClockFace(this))
{
    setObjectName(QStringLiteral("room.clock"));
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_face);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_session, &NativeWeatherSession::changed, this, [this] { m_face->setCard(m_session->card()); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_open = !m_open;
        m_face->setOpen(m_open);
        adjustSize();
        updateGeometry();
    });
    NativeLanguageModifier::applyNow(this, [this] {
        setAccessibleName(NativeCopy::text(QStringLiteral("c2.weather"), ViewEnvironment::shared().locale()));
    });
}

QSize NativeRoomClock::sizeHint() const
{
    return m_face->sizeHint();
}

void NativeRoomClock::paintEvent(QPaintEvent*)
{
    // The face draws everything.
}

void NativeRoomClock::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    m_refresh.start([this](TaskRun run) -> QCoro::Task<void> {
        const auto wait = std::chrono::seconds(reloadSeconds);
        while (!run.token().isCancelled()) {
            co_await run(m_session->load(run.token()));
            co_await run(Clock::shared()->sleep(wait, run.token()));
        }
    });
}

void NativeRoomClock::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    m_refresh.cancel();
}

} // namespace palvine
