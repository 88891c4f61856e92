#pragma once

#include <functional>

class QWidget;

namespace palvine {

class MacAppModel;
class MacPlayPopoverRoutes;
class MacWindowContext;

// The toolbar's play popover for a main window: the room's play catalogue as the window fills it,
// its picks handed to the window's play routes.
struct MacPlayPopoverContent {
    static QWidget* make(MacAppModel& model, MacWindowContext& context, MacPlayPopoverRoutes& routes, bool reduceMotion,
                         const std::function<void()>& close);
};

} // namespace palvine
