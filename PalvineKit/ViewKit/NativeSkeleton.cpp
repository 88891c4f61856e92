#include "PalvineKit/ViewKit/NativeSkeleton.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeLayoutMetrics.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"

#include <QPainter>
#include <QPointer>
#include <cmath>

namespace palvine {

NativeDelayedReveal::NativeDelayedReveal(QString label, QWidget* parent) : QWidget(parent), m_label(std::move(label))
{
    setAccessibleName(QString());
    ViewEnvironment::track(this);
}

NativeDelayedReveal::~NativeDelayedReveal()
{
    if (m_wait)
        m_wait->cancel();
}

void NativeDelayedReveal::showEvent(QShowEvent*)
{
    if (m_visible || m_wait)
        return;
    m_wait.emplace();
    auto run = [](QPointer<NativeDelayedReveal> owner, CancellationToken token) -> QCoro::Task<void> {
        try {
            co_await Clock::shared()->sleep(std::chrono::seconds(1), token);
        } catch (...) {
            co_return; // left the screen first
        }
        if (owner)
            owner->reveal();
    };
    run(QPointer<NativeDelayedReveal>(this), m_wait->token());
}

void NativeDelayedReveal::hideEvent(QHideEvent*)
{
    if (m_wait && !m_visible) {
        m_wait->cancel();
        m_wait.reset();
    }
}

void NativeDelayedReveal::setLabel(const QString& label)
{
    m_label = label;
    if (m_visible)
        setAccessibleName(m_label);
}

void NativeDelayedReveal::reveal()
{
    m_visible = true;
    setAccessibleName(m_label);
    update();
}

NativeSkeleton::NativeSkeleton(const QString& label, int rows, QWidget* parent)
    : NativeDelayedReveal(label, parent), m_rows(std::max(1, rows))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(m_rows * cardHeight + (m_rows - 1) * 16));
}

void NativeSkeleton::paintEvent(QPaintEvent*)
{
    if (!revealed())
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

NativePlazaSkeleton::NativePlazaSkeleton(QWidget* parent)
    : NativeDelayedReveal(NativeCopy::text(QStringLiteral("r3.plazaLoading"), ViewEnvironment::shared().locale()),
                          parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    NativeLanguageModifier::apply(this, [this] {
        setLabel(NativeCopy::text(QStringLiteral("r3.plazaLoading"), ViewEnvironment::shared().locale()));
    });
}

int NativePlazaSkeleton::columns(double width, bool accessible)
{
    const double minimum = NativePlazaCardMetrics::minimumCardWidth(accessible);
    return std::max(1, static_cast<int>(std::floor((width + NativePlazaCardMetrics::gridSpacing) /
                                                   (minimum + NativePlazaCardMetrics::gridSpacing))));
}

int NativePlazaSkeleton::heightForWidth(int width) const
{
    const int count = columns(width, isAccessibilitySize(ViewEnvironment::values(this).typeSize));
    const int rows = (cardCount + count - 1) / count;
    return static_cast<int>(rows * cardHeight + (rows - 1) * NativePlazaCardMetrics::gridSpacing);
}

void NativePlazaSkeleton::paintEvent(QPaintEvent*)
{
    if (!revealed())
        return;
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const bool accessible = isAccessibilitySize(env.typeSize);
    const int count = columns(width(), accessible);
    const double gap = NativePlazaCardMetrics::gridSpacing;
    const double columnWidth =
        std::min(NativePlazaCardMetrics::maximumCardWidth(accessible), (width() - (count - 1) * gap) / count);
    const double left = (width() - (count * columnWidth + (count - 1) * gap)) / 2;
    const QColor shape = NativeCreationStyle::canvas(env.scheme);
    for (int i = 0; i < cardCount; ++i) {
        const int column = i % count;
        const int row = i / count;
        const QRectF card(left + column * (columnWidth + gap), row * (cardHeight + gap), columnWidth, cardHeight);
        painter.save();
        painter.setClipPath(NativeShapes::shape(card, 20));
        painter.fillRect(card, NativeCreationStyle::card(env.scheme));
        painter.fillRect(QRectF(card.left(), card.top(), card.width(), NativePlazaCardMetrics::clipHeight), shape);
        painter.restore();
        // The text area: 16 padding, a 72 x 16 bar and a full-width 12-high bar, centred in its 80 points.
        const double textTop = card.top() + NativePlazaCardMetrics::clipHeight + (80 - (16 + 12 + 12)) / 2.0;
        NativeShapes::fill(painter, QRectF(card.left() + 16, textTop, std::min(72.0, card.width() - 32), 16),
                           std::nullopt, shape);
        NativeShapes::fill(painter, QRectF(card.left() + 16, textTop + 28, std::max(0.0, card.width() - 32), 12),
                           std::nullopt, shape);
        NativeShapes::strokeInside(painter, card, 20, NativeCreationStyle::hairline(env.scheme), env.hairline());
    }
}

} // namespace palvine
