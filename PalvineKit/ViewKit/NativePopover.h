#pragma once

#include <QPointer>
#include <QWidget>

namespace palvine {

// A popover: a Qt::Popup window on the reading surface next to its anchor; a click outside or
// Escape closes it.
class NativePopover : public QWidget {
    Q_OBJECT
public:
    explicit NativePopover(QWidget* content, QWidget* parent = nullptr);

    // Shows the popover below `anchor` (above it when there is no room below), kept on the screen.
    void popup(QWidget* anchor);
    // Where popup() puts a popover of `size` for an anchor at `anchor` within `screen` (global).
    static QPoint placement(const QRect& anchor, QSize size, const QRect& screen);

    static constexpr int gap = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace palvine
