#include "PalvineKit/ChatThread/NativeTypingDots.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace palvine {

namespace {
constexpr double dotSide = 6;
constexpr double dotGap = 4;
constexpr int dotsHeight = 20;
constexpr double rise = 2;
constexpr double restOpacity = 0.4;
constexpr int frameMilliseconds = 33;               // at most 30 updates a second
constexpr qint64 referenceEpochSeconds = 978307200; // 2001-01-01T00:00:00Z
} // namespace

NativeTypingDots::NativeTypingDots(std::optional<QString> name, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chat.typing"));
    const QString locale = ViewEnvironment::values(this).locale;
    setAccessibleName(
        name ? NativeCopy::format(QStringLiteral("chatb.typing"), {{QStringLiteral("name"), *name}}, locale)
             : NativeCopy::text(QStringLiteral("st.typing"), locale));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(frameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeTypingDots::follow);
    ViewEnvironment::track(this);
}

double NativeTypingDots::wave(double seconds, int index, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    return std::max(0.0, std::sin(2 * std::numbers::pi * seconds / period - lag * index));
}

QSize NativeTypingDots::sizeHint() const
{
    return {static_cast<int>(3 * dotSide + 2 * dotGap), dotsHeight};
}

void NativeTypingDots::follow()
{
    const bool moving = isVisible() && !ViewEnvironment::values(this).reduceMotion;
    if (moving && !m_timer.isActive())
        m_timer.start();
    else if (!moving)
        m_timer.stop();
    update();
}

void NativeTypingDots::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}

void NativeTypingDots::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void NativeTypingDots::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const double seconds =
        static_cast<double>(QDateTime::currentMSecsSinceEpoch() - referenceEpochSeconds * 1000) / 1000.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor color = NativeCreationStyle::mutedInk(env.scheme);
    for (int index = 0; index < 3; ++index) {
        const double lift = wave(seconds, index, env.reduceMotion);
        painter.setOpacity(restOpacity + (1 - restOpacity) * lift);
        painter.setBrush(color);
        const double x = index * (dotSide + dotGap);
        painter.drawEllipse(QRectF(x, (dotsHeight - dotSide) / 2 - rise * lift, dotSide, dotSide));
    }
}

} // namespace palvine
