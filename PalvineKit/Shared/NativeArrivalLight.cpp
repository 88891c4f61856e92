#include "PalvineKit/Shared/NativeArrivalLight.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Rooms/NativeFocusGeometry.h"
#include "Platform/Async/Clock.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTimeZone>

#include <cmath>
#include <numbers>

namespace palvine {

namespace {

constexpr int frameIntervalMs = 1000 / 30;

const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

} // namespace

NativeArrivalLight::NativeArrivalLight(NativeArrivalLightOptions options, QWidget* parent, std::shared_ptr<Clock> clock)
    : QWidget(parent), m_options(options), m_clock(clock ? std::move(clock) : Clock::shared())
{
    setObjectName(QStringLiteral("room.arrival.light"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Decoration only: nothing here for assistive technologies.
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
    ViewEnvironment::track(this);
    m_tick.setInterval(frameIntervalMs);
    connect(&m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeArrivalLight::updateTicking);
}

double NativeArrivalLight::now() const
{
    return double(referenceDate().msecsTo(m_clock->wallNow())) / 1000.0;
}

NativeArrivalLightFrame NativeArrivalLight::frame(const NativeArrivalLightOptions& options, QSizeF size, double seconds)
{
    using std::numbers::pi;
    const double width = size.width();
    const double height = size.height();
    const double period = options.memorial ? 6.0 : 3.0;
    const double pulse = std::sin(2 * pi * seconds / period);
    const QRectF picture = NativeFocusGeometry::frame(size, options.aspect, QPointF(options.focalX, 0.5));

    NativeArrivalLightFrame result;
    result.standX = picture.left() + options.standX * picture.width();
    result.glowWidth = width * (0.2 + 0.02 * pulse);
    result.glowHeight = 0.98 * height;
    result.glowCentreY = 0.51 * height;
    const double base = options.night ? 0.78 : 0.92;
    const double strength = options.memorial ? 0.4 : base;
    result.glowOpacity = (0.9 + 0.1 * pulse) * strength;
    result.colour = options.night ? NativeCreationStyle::arrivalLightNight() : NativeCreationStyle::arrivalLightDay();

    const double risePeriod = options.memorial ? 8.0 : 4.0;
    const double peak = options.memorial ? 0.48 : 0.95;
    const double u = seconds / risePeriod;
    result.motes.reserve(moteCount);
    for (int i = 0; i < moteCount; ++i) {
        // The fraction keeps the sign of the sum, as a truncating remainder does.
        const double phase = std::fmod(double(i) / moteCount + u, 1.0);
        const double dx = std::sin(3.7 * i) * result.glowWidth * 0.48 + 3 * std::sin(i + 0.4 * seconds);
        const double y = (0.92 - 0.78 * phase) * height;
        const double diameter = 2 + 0.5 * (i % 3);
        const double opacity = (0.4 + 0.6 * std::sin(pi * phase)) * peak;
        result.motes.append({QPointF(result.standX + dx, y), diameter, opacity});
    }
    return result;
}

void NativeArrivalLight::paint(QPainter& painter, const NativeArrivalLightFrame& frame)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (frame.glowWidth > 0 && frame.glowHeight > 0) {
        painter.save();
        painter.setOpacity(std::clamp(frame.glowOpacity, 0.0, 1.0));
        painter.translate(frame.standX, frame.glowCentreY);
        painter.scale(1, frame.glowHeight / frame.glowWidth);
        const double radius = frame.glowWidth / 2;
        QRadialGradient glow(QPointF(0, 0), radius);
        glow.setColorAt(0, withOpacity(frame.colour, 0.96));
        glow.setColorAt(0.22, withOpacity(frame.colour, 0.8));
        glow.setColorAt(0.55, withOpacity(frame.colour, 0.42));
        glow.setColorAt(0.82, withOpacity(frame.colour, 0.12));
        glow.setColorAt(1, withOpacity(frame.colour, 0.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QPointF(0, 0), radius, radius);
        painter.restore();
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NativeCreationStyle::arrivalMote());
    for (const auto& mote : frame.motes) {
        painter.setOpacity(std::clamp(mote.opacity, 0.0, 1.0));
        painter.drawEllipse(QRectF(mote.origin, QSizeF(mote.diameter, mote.diameter)));
    }
    painter.restore();
}

void NativeArrivalLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, frame(m_options, QSizeF(size()), now()));
}

void NativeArrivalLight::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTicking();
}

void NativeArrivalLight::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTicking();
}

void NativeArrivalLight::updateTicking()
{
    const bool ticks = isVisible() && !ViewEnvironment::values(this).reduceMotion;
    if (ticks && !m_tick.isActive())
        m_tick.start();
    else if (!ticks)
        m_tick.stop();
}

} // namespace palvine
