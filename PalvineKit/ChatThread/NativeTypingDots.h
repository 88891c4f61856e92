#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace palvine {

// Three dots that rise in a wave while the companion writes; they rest under reduce motion. The name
// only feeds the accessible name.
class NativeTypingDots : public QWidget {
    Q_OBJECT
public:
    static constexpr double period = 1.2;
    static constexpr double lag = 0.7;

    explicit NativeTypingDots(std::optional<QString> name = std::nullopt, QWidget* parent = nullptr);

    // The rise of dot `index` at `seconds` since 2001-01-01 UTC: 0 at rest, 1 at the peak.
    static double wave(double seconds, int index, bool reduceMotion);
    // Whether the dots are moving now.
    bool animating() const { return m_timer.isActive(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    QTimer m_timer;
};

} // namespace palvine
