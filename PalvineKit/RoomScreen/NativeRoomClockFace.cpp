#include "PalvineKit/RoomScreen/NativeRoomClockFace.h"

#include "PalvineKit/RoomScreen/NativeShortTime.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Weather/WeatherScene.h"
#include "Platform/Async/Clock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <chrono>

namespace palvine {

NativeRoomClockFace::NativeRoomClockFace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("room.clock.face"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const NativeTypography style(NativeTextRole::callout, true, 13);
    m_time = new NativeText(QString(), style, content);
    m_time->setObjectName(QStringLiteral("room.clock.time"));
    row->addWidget(m_time, 0, Qt::AlignVCenter);
    const double symbolSize = style.size(ViewEnvironment::values(this));
    m_symbol = new NativeSymbolView(QString(), symbolSize, QSizeF(symbolSize + 4, symbolSize + 2), content);
    m_symbol->setObjectName(QStringLiteral("room.clock.symbol"));
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    m_sky = new NativeText(QString(), style, content);
    m_sky->setObjectName(QStringLiteral("room.clock.sky"));
    row->addWidget(m_sky, 0, Qt::AlignVCenter);
    m_place = new NativeText(QString(), style, content);
    m_place->setObjectName(QStringLiteral("room.clock.place"));
    m_place->setForeground(
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
    row->addWidget(m_place, 0, Qt::AlignVCenter);

    m_capsule = new RoomChromeCapsule(minimumHeight, content, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_capsule);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this,
            [this] { m_symbol->setColor(NativeCreationStyle::ink(ViewEnvironment::values(this).scheme)); });
    m_symbol->setColor(NativeCreationStyle::ink(ViewEnvironment::values(this).scheme));
    NativeLanguageModifier::applyNow(this, [this] { refresh(); });
}

QString NativeRoomClockFace::skyText(const ChatWeatherCard& card, const QString& locale)
{
    QString text = NativeCopy::text(QStringLiteral("c2.sky.") + card.condition, locale);
    if (card.now)
        text += QStringLiteral(" ") + QString::number(*card.now) + QStringLiteral("°");
    return text;
}

void NativeRoomClockFace::setCard(std::optional<ChatWeatherCard> card)
{
    m_card = std::move(card);
    refresh();
}

void NativeRoomClockFace::setOpen(bool open)
{
    m_open = open;
    refresh();
}

void NativeRoomClockFace::refresh()
{
    m_time->setText(nativeShortTime(Clock::shared()->wallNow()));
    m_symbol->setVisible(m_card.has_value());
    if (m_card)
        m_symbol->setSymbol(WeatherScenes::symbol(WeatherScenes::fromCondition(m_card->condition), m_card->night));
    const bool details = m_card && m_open;
    m_sky->setVisible(details);
    if (details)
        m_sky->setText(skyText(*m_card, ViewEnvironment::shared().locale()));
    m_place->setVisible(details && !m_card->place.isEmpty());
    if (details)
        m_place->setText(m_card->place);
    m_capsule->adjustSize();
    adjustSize();
    updateGeometry();
}

void NativeRoomClockFace::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    tick();
}

void NativeRoomClockFace::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_minutes.cancel();
}

void NativeRoomClockFace::tick()
{
    refresh();
    // Sleeps to the start of the next minute of the wall clock, then shows the new time.
    m_minutes.start([this](TaskRun run) -> QCoro::Task<void> {
        const QDateTime now = Clock::shared()->wallNow();
        const qint64 intoMinute = now.toMSecsSinceEpoch() % 60000;
        const auto wait = std::chrono::milliseconds(60000 - intoMinute);
        co_await run(Clock::shared()->sleep(wait, run.token()));
        QMetaObject::invokeMethod(this, &NativeRoomClockFace::tick, Qt::QueuedConnection);
    });
}

QString NativeRoomClockFace::shownTime() const
{
    return m_time->text();
}

std::optional<QString> NativeRoomClockFace::shownSymbol() const
{
    return m_symbol->isVisibleTo(this) ? std::optional(m_symbol->symbol()) : std::nullopt;
}

std::optional<QString> NativeRoomClockFace::shownSky() const
{
    return m_sky->isVisibleTo(this) ? std::optional(m_sky->text()) : std::nullopt;
}

std::optional<QString> NativeRoomClockFace::shownPlace() const
{
    return m_place->isVisibleTo(this) ? std::optional(m_place->text()) : std::nullopt;
}

} // namespace palvine
