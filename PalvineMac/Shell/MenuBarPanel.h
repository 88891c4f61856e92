#pragma once

#include "PalvineMac/Shell/MenuBarContent.h"

#include <QRect>
#include <QWidget>

namespace palvine {

// The tray icon's panel: a frameless popup holding the panel content, placed next to the tray
// icon (or the pointer where the desktop does not say where the icon is) and kept on screen.
class MenuBarPanel : public QWidget {
    Q_OBJECT
public:
    MenuBarPanel(MacAppModel& model, MenuBarContent::Actions actions, QWidget* parent = nullptr);

    MenuBarContent* content() const { return m_content; }
    // Where the panel goes for an icon at `anchor` on a screen whose free area is `available`:
    // under the icon when there is room, else above it; right edges aligned, clamped to the area.
    static QPoint placement(const QRect& anchor, const QSize& panel, const QRect& available);
    // Shows the panel at `anchor`, or hides it when it is showing.
    void toggle(const QRect& anchor);

private:
    MenuBarContent* m_content;
};

} // namespace palvine
