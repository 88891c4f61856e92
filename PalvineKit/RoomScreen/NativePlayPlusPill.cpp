#include "PalvineKit/RoomScreen/NativePlayPlusPill.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "Platform/Async/Clock.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include <chrono>

namespace palvine {

namespace {

constexpr double pointSize = 13;
constexpr double horizontalPadding = 12;
constexpr double spacing = 5;
constexpr double minimumHeight = 32;

QFont pillFont()
{
    return NativeFonts::systemFont(pointSize, QFont::DemiBold, NativeFontDesign::standard,
                                   ViewEnvironment::shared().locale());
}

// The capsule at rest; the widget leaves room around it for the swell.
QSizeF capsuleSize(const QString& text)
{
    const QFontMetricsF metrics(pillFont());
    return {horizontalPadding * 2 + pointSize + spacing + metrics.horizontalAdvance(text),
            std::max(minimumHeight, metrics.height())};
}

} // namespace

NativePlayPlusPill::NativePlayPlusPill(bool breathe, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_breathe(breathe)
{
    setObjectName(QStringLiteral("room.plus"));
    setText(ViewEnvironment::text("mobile_room.plus_button"));
    setAccessibleName(ViewEnvironment::text("mobile_room.plus"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    connect(&ViewEnvironment::shared(), &ViewEnvironment::localeChanged, this, [this] {
        setText(ViewEnvironment::text("mobile_room.plus_button"));
        setAccessibleName(ViewEnvironment::text("mobile_room.plus"));
        updateGeometry();
    });
    ViewEnvironment::track(this);
}

QSize NativePlayPlusPill::sizeHint() const
{
    const QSizeF capsule = capsuleSize(text()) * swellScale;
    return {int(std::ceil(capsule.width())), int(std::ceil(capsule.height()))};
}

void NativePlayPlusPill::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    startBreath();
}

void NativePlayPlusPill::setBreathe(bool breathe)
{
    if (m_breathe == breathe)
        return;
    m_breathe = breathe;
    if (m_started)
        startBreath();
}

void NativePlayPlusPill::startBreath()
{
    // A breath under way ends at once: the pill settles back before the new run decides.
    m_breath.cancel();
    setSwell(false);
    if (!m_breathe || ViewEnvironment::values(this).reduceMotion)
        return;
    m_breath.start([this](TaskRun run) -> QCoro::Task<void> {
        setSwell(true);
        co_await run(Clock::shared()->sleep(std::chrono::milliseconds(breathMilliseconds), run.token()));
        setSwell(false);
    });
}

void NativePlayPlusPill::setSwell(bool swell)
{
    if (m_swell == swell)
        return;
    m_swell = swell;
    const double target = swell ? swellScale : 1.0;
    if (m_animation)
        m_animation->stop();
    if (ViewEnvironment::values(this).reduceMotion) {
        m_scale = 1;
        update();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_scale);
    animation->setEndValue(target);
    animation->setDuration(breathMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toDouble();
        update();
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool NativePlayPlusPill::hitButton(const QPoint& pos) const
{
    const QSizeF size = capsuleSize(text()) * m_scale;
    const QRectF capsule(QRectF(rect()).center() - QPointF(size.width() / 2, size.height() / 2), size);
    return NativeShapes::shape(capsule, capsule.height() / 2).contains(pos);
}

void NativePlayPlusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF box(rect());
    const QSizeF size = capsuleSize(text());
    const QRectF capsule(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.translate(box.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-box.center());
    NativeShapes::fill(painter, capsule, capsule.height() / 2,
                       withOpacity(NativeCreationStyle::paper(env.scheme), 0.94));
    NativeShapes::strokeInside(painter, capsule, capsule.height() / 2, NativeCreationStyle::hairline(env.scheme), 0.5);
    const QFont font = pillFont();
    const QFontMetricsF metrics(font);
    const double content = pointSize + spacing + metrics.horizontalAdvance(text());
    double x = capsule.center().x() - content / 2;
    NativeSymbols::paint(painter, QStringLiteral("sparkles"),
                         QRectF(x, capsule.center().y() - pointSize / 2, pointSize, pointSize),
                         NativeCreationStyle::coral(env.scheme));
    x += pointSize + spacing;
    painter.setFont(font);
    painter.setPen(NativeCreationStyle::ink(env.scheme));
    painter.drawText(QRectF(x, capsule.top(), content, capsule.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace palvine
