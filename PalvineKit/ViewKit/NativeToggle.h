#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QAbstractButton>
#include <QSizeF>
#include <optional>

namespace palvine {

class NativeText;

// The switch painter: a 48 x 28 capsule, #C74738 when on and hairline when off, with a white knob.
struct NativeUIToggleStyle {
    bool labelVisible = true;
    static constexpr QSizeF switchSize{48, 28};
    static constexpr double knob = 22;
    void paintSwitch(QPainter& painter, const QRectF& rect, bool on, ColorScheme scheme) const;
};

// The ready-made switch row: title, optional hint, and the switch; the whole row flips the value.
// Checkable: isChecked() is the value, toggled() reports a change.
class NativeToggle : public QAbstractButton {
    Q_OBJECT
public:
    NativeToggle(const QString& title, std::optional<QString> hint = std::nullopt, bool labelVisible = true,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutTexts();

    NativeUIToggleStyle m_style;
    NativeText* m_title;
    NativeText* m_hint = nullptr;
};

} // namespace palvine
