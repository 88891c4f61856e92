#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QVariantAnimation;

namespace palvine {

// The room's small capsule that opens the play options: sparkles and a short text on paper. Asked
// to, it draws attention with one breath: it swells a little for 0.9 s and settles back. The caller
// decides what a click does and when it breathes.
class NativePlayPlusPill : public QAbstractButton {
    Q_OBJECT
public:
    NativePlayPlusPill(bool breathe, std::function<void()> action, QWidget* parent = nullptr);

    bool breathe() const { return m_breathe; }
    // Starts a breath when it turns on; turning it off ends a breath under way.
    void setBreathe(bool breathe);
    // Drawn enlarged now (the target of the current animation).
    bool swell() const { return m_swell; }
    // The scale the pill is drawn at now.
    double drawnScale() const { return m_scale; }

    static constexpr double swellScale = 1.06;
    static constexpr int breathMilliseconds = 900;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void startBreath();
    void setSwell(bool swell);

    bool m_breathe;
    bool m_started = false;
    bool m_swell = false;
    double m_scale = 1;
    QPointer<QVariantAnimation> m_animation;
    TaskHandle m_breath{this};
};

} // namespace palvine
