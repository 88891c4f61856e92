#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace palvine {

// The one colour palette of the native screens. Every colour has one name here; the names other
// views give the same colour are aliases below. Pure: no state, callable from any thread.
struct NativeCreationStyle {
    NativeCreationStyle() = delete;

    // Adaptive colours: the dark value for ColorScheme::dark, the light value otherwise.
    static QColor ink(ColorScheme scheme);
    static QColor secondaryInk(ColorScheme scheme);
    static QColor mutedInk(ColorScheme scheme);
    static QColor faintInk(ColorScheme scheme);
    static QColor paper(ColorScheme scheme);
    static QColor canvas(ColorScheme scheme);
    static QColor card(ColorScheme scheme);
    static QColor softFill(ColorScheme scheme);
    static QColor fieldFill(ColorScheme scheme);
    static QColor sunkenFill(ColorScheme scheme);
    static QColor sand(ColorScheme scheme);
    static QColor hairline(ColorScheme scheme);
    static QColor divider(ColorScheme scheme);
    static QColor coral(ColorScheme scheme);
    static QColor coralDeep(ColorScheme scheme);
    static QColor warmRed(ColorScheme scheme);
    static QColor brick(ColorScheme scheme);
    static QColor rust(ColorScheme scheme);
    static QColor clay(ColorScheme scheme);
    static QColor clayFill(ColorScheme scheme);
    static QColor blush(ColorScheme scheme);
    static QColor roseFill(ColorScheme scheme);
    static QColor peach(ColorScheme scheme);
    static QColor cream(ColorScheme scheme);
    static QColor gold(ColorScheme scheme);
    static QColor amber(ColorScheme scheme);
    static QColor honey(ColorScheme scheme);
    static QColor green(ColorScheme scheme);
    static QColor forest(ColorScheme scheme);
    static QColor mint(ColorScheme scheme);

    // One of six pairs by kind word ("touch", "chat", "ambient", "emotion", "neutral", other).
    static QColor kindTint(const QString& kind, ColorScheme scheme);
    // The three stops of the creation entry card's gradient.
    static std::array<QColor, 3> entryCardGradient(bool official, ColorScheme scheme);

    // Fixed colours, the same in both schemes.
    static QColor signalRed();
    static QColor espresso();
    static QColor oxblood();
    static QColor jade();
    static QColor emerald();
    static QColor plum();
    static QColor nightShade();
    static QColor nightPanel();
    static QColor nightDeep();
    static QColor arrivalDot();  // #FFB8AD, the dot of the arrival capsule
    static QColor arrivalFill(); // #1B141E, the arrival capsule's pill
    // The arrival light's warm column by day and by night, and its rising motes.
    static QColor arrivalLightDay();
    static QColor arrivalLightNight();
    static QColor arrivalMote();
    // The sign-in picture's dusk: the sky from top to floor, the evening glow and the moon.
    static QColor duskSky();
    static QColor duskEmber();
    static QColor duskFloor();
    static QColor eveningGlow();
    static QColor emberGlow();
    static QColor moonlight();

    // Colours the kit's controls use that the palette table gives as fixed values.
    static QColor primaryFace();   // #C74738, the primary button and switch in both schemes
    static QColor primaryLedge();  // #8E2E22, the ledge under the primary button
    static QColor darkFieldFill(); // #332B28, text inputs in the dark scheme
    static QColor white();         // the light card colour used on warm-red faces
    static QColor shadowInk();     // #000000, shadows, shades and veils, always at an opacity
    static QColor presenceGreen(); // #3BBF8A, the "here now" dot of a companion row
    static QColor rpsSkin();       // #E7B866, the hands of the rock-paper-scissors cover
    // The sign-in provider's mark, in its published colours.
    static QColor providerMarkRed();    // #EA4335
    static QColor providerMarkBlue();   // #4285F4
    static QColor providerMarkYellow(); // #FBBC05
    static QColor providerMarkGreen();  // #34A853
    // The sidebar's section symbols and their unselected tiles.
    static QColor sidebarSymbol(ColorScheme scheme);
    static QColor sidebarTile(ColorScheme scheme);

    // Aliases: the names other views give palette colours.
    static QColor terracotta(ColorScheme scheme) { return clay(scheme); }
    static QColor deepInk() { return nightShade(); }
    static QColor night() { return nightShade(); }
    static QColor stageColor() { return nightShade(); }

    // The tint of a daily tool card.
    enum class ToolTint { focus, water, weather, news, idea, trip, reminders, today, play, night };
    static const QList<ToolTint>& allToolTints();
    static QString rawValue(ToolTint tint);
    static std::optional<ToolTint> toolTint(const QString& rawValue);
    static QColor color(ToolTint tint, ColorScheme scheme);
    static QColor background(ToolTint tint, ColorScheme scheme);
    static QColor onSurface(ToolTint tint, ColorScheme scheme);
    static bool isDarkSurface(ToolTint tint);

    static QColor waterTint(ColorScheme scheme) { return color(ToolTint::water, scheme); }
    static QColor waterBackground(ColorScheme scheme) { return background(ToolTint::water, scheme); }
    static QColor ideaTint(ColorScheme scheme) { return color(ToolTint::idea, scheme); }
    static QColor ideaBackground(ColorScheme scheme) { return background(ToolTint::idea, scheme); }
};

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);

} // namespace palvine
