#include "PalvineKit/ViewKit/NativeSkeleton.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "Platform/Async/Clock.h"

#include <QPainter>
#include <QPointer>

namespace palvine {

NativeSkeleton::NativeSkeleton(const QString& label, int rows, QWidget* parent)
    : QWidget(parent), m_label(label), m_rows(std::max(1, rows))
{
    const int height = static_cast<int>(m_rows * cardHeight + (m_rows - 1) * 16);
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
    setAccessibleName(QString());
    ViewEnvironment::track(this);
}

NativeSkeleton::~NativeSkeleton()
{
    if (m_wait)
        m_wait->cancel();
}

void NativeSkeleton::showEvent(QShowEvent*)
{
    if (m_visible || m_wait)
        return;
    m_wait.emplace();
    auto run = [](QPointer<NativeSkeleton> owner, CancellationToken token) -> QCoro::Task<void> {
        try {
            co_await Clock::shared()->sleep(std::chrono::seconds(1), token);
        } catch (...) {
            co_return; // left the screen first
        }
        if (owner)
            owner->reveal();
    };
    run(QPointer<NativeSkeleton>(this), m_wait->token());
}

void NativeSkeleton::hideEvent(QHideEvent*)
{
    if (m_wait && !m_visible) {
        m_wait->cancel();
        m_wait.reset();
    }
}

void NativeSkeleton::reveal()
{
    m_visible = true;
    setAccessibleName(m_label);
    update();
}

void NativeSkeleton::paintEvent(QPaintEvent*)
{
    if (!m_visible)
        return;
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QColor shape = NativeCreationStyle::canvas(env.scheme);
    double y = 0;
    for (int i = 0; i < m_rows; ++i) {
        const QRectF card(0, y, width(), cardHeight);
        NativeShapes::fill(painter, card, 20, NativeCreationStyle::card(env.scheme));
        NativeShapes::strokeInside(painter, card, 20, NativeCreationStyle::hairline(env.scheme), env.hairline());
        const double inner = std::max(0.0, card.width() - 32);
        double top = y + 16;
        NativeShapes::fill(painter, QRectF(16, top, inner, 104), 12, shape);
        top += 104 + 12;
        const std::pair<double, double> bars[] = {{168, 18}, {280, 12}, {112, 12}};
        for (const auto& [maximum, height] : bars) {
            NativeShapes::fill(painter, QRectF(16, top, std::min(maximum, inner), height), std::nullopt, shape);
            top += height + 12;
        }
        y += cardHeight + 16;
    }
}

} // namespace palvine
