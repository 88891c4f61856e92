#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace palvine {

// The main window's pure rules: appearance, column widths, sheet frames, badge text and the keys that
// restart its work.
struct MacMainWindowRules {
    MacMainWindowRules() = delete;

    static constexpr double inspectorThreshold = 760;
    static constexpr double compactStageWidth = 820;
    static constexpr double sidebarMinimumWidth = 216;
    static constexpr double sidebarIdealWidth = 240;
    static constexpr double sidebarMaximumWidth = 260;
    static constexpr int widgetRefreshSeconds = 120;

    // "dark" and "light" force a scheme (exact words); anything else follows the system.
    static std::optional<ColorScheme> appearance(const QString& setting);
    // The inspector can be open only over the companion's room.
    static bool inspectorShown(bool showsRoom, bool inspectorVisible) { return showsRoom && inspectorVisible; }
    // The inspector's new state after a width measurement, or none when it stays.
    static std::optional<bool> inspectorAfterWidth(double previousWidth, double width, bool first, bool fullscreen);
    static bool compact(double stageWidth) { return stageWidth < compactStageWidth; }
    static double conversationWidth(double width) { return width < 900 ? 300 : 372; }
    static double titleBarToolbarMaximumWidth(double windowWidth);

    struct SheetFrame {
        std::optional<double> width;
        double height = 0;
        bool operator==(const SheetFrame&) const = default;
    };
    static SheetFrame inboxSheet(QSizeF window);
    static SheetFrame catalogueSheet(QSizeF window);

    // The count in a badge: none below 1, "99+" above 99.
    static QString badgeText(int count);
    // A person or a memorial of one rather than a pet.
    static bool isPersonKit(const QString& kit);

    // The desktop companion's outline for the toolbar, drawn from a 24-unit design square.
    static QPainterPath desktopSymbol(const QRectF& rect);

    struct RefreshKeyInput {
        std::optional<QString> userID;
        bool unsettled = false;
        QStringList companionIDs;
        bool active = false;
    };
    static QString refreshKey(const RefreshKeyInput& input);
};

} // namespace palvine
