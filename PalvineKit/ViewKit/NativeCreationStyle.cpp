#include "PalvineKit/ViewKit/NativeCreationStyle.h"

namespace palvine {

namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}
QColor pick(ColorScheme scheme, QRgb light, QRgb dark)
{
    return rgb(scheme == ColorScheme::dark ? dark : light);
}

} // namespace

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QColor NativeCreationStyle::ink(ColorScheme s)
{
    return pick(s, 0x281D2B, 0xF4EDE8);
}
QColor NativeCreationStyle::secondaryInk(ColorScheme s)
{
    return pick(s, 0x5E5161, 0xB8ADA6);
}
QColor NativeCreationStyle::mutedInk(ColorScheme s)
{
    return pick(s, 0x756C78, 0xB8ADA6);
}
QColor NativeCreationStyle::faintInk(ColorScheme s)
{
    return pick(s, 0x8A6F62, 0xCAB6A4);
}
QColor NativeCreationStyle::paper(ColorScheme s)
{
    return pick(s, 0xFFFAF5, 0x1A1614);
}
QColor NativeCreationStyle::canvas(ColorScheme s)
{
    return pick(s, 0xF5EEE7, 0x221D1A);
}
QColor NativeCreationStyle::card(ColorScheme s)
{
    return pick(s, 0xFFFFFF, 0x2B2522);
}
QColor NativeCreationStyle::softFill(ColorScheme s)
{
    return pick(s, 0xF1E9E2, 0x3A302C);
}
QColor NativeCreationStyle::fieldFill(ColorScheme s)
{
    return pick(s, 0xF5EEE7, 0x332B28);
}
QColor NativeCreationStyle::sunkenFill(ColorScheme s)
{
    return pick(s, 0xEFE6DE, 0x221D1A);
}
QColor NativeCreationStyle::sand(ColorScheme s)
{
    return pick(s, 0xD9C8BA, 0x221D1A);
}
QColor NativeCreationStyle::hairline(ColorScheme s)
{
    return pick(s, 0xE3D6CC, 0x4A3E39);
}
QColor NativeCreationStyle::divider(ColorScheme s)
{
    return pick(s, 0xEEE3D9, 0x4A3E39);
}
QColor NativeCreationStyle::coral(ColorScheme s)
{
    return pick(s, 0xFF6555, 0xFF7A6B);
}
QColor NativeCreationStyle::coralDeep(ColorScheme s)
{
    return pick(s, 0xFF6555, 0xB5574B);
}
QColor NativeCreationStyle::warmRed(ColorScheme s)
{
    return pick(s, 0xC74738, 0xFF8A7A);
}
QColor NativeCreationStyle::brick(ColorScheme s)
{
    return pick(s, 0x9C3326, 0xFFB2A5);
}
QColor NativeCreationStyle::rust(ColorScheme s)
{
    return pick(s, 0x9C4436, 0xF0B2A2);
}
QColor NativeCreationStyle::clay(ColorScheme s)
{
    return pick(s, 0xB5523F, 0xE8A18D);
}
QColor NativeCreationStyle::clayFill(ColorScheme s)
{
    return pick(s, 0xF3E9E1, 0x302622);
}
QColor NativeCreationStyle::blush(ColorScheme s)
{
    return pick(s, 0xF8E4DC, 0x3A2E2A);
}
QColor NativeCreationStyle::roseFill(ColorScheme s)
{
    return pick(s, 0xFFE7E2, 0x402924);
}
QColor NativeCreationStyle::peach(ColorScheme s)
{
    return pick(s, 0xFFE4DD, 0x3A2A26);
}
QColor NativeCreationStyle::cream(ColorScheme s)
{
    return pick(s, 0xFFF1DC, 0x3A2E1F);
}
QColor NativeCreationStyle::gold(ColorScheme s)
{
    return pick(s, 0x8A5A12, 0xF2D29A);
}
QColor NativeCreationStyle::amber(ColorScheme s)
{
    return pick(s, 0xA3620F, 0xF2D29A);
}
QColor NativeCreationStyle::honey(ColorScheme)
{
    return rgb(0xE7B866);
}
QColor NativeCreationStyle::green(ColorScheme s)
{
    return pick(s, 0x23825A, 0x6FD3A6);
}
QColor NativeCreationStyle::forest(ColorScheme s)
{
    return pick(s, 0x1F7A55, 0x6FD3A6);
}
QColor NativeCreationStyle::mint(ColorScheme s)
{
    return pick(s, 0xE3F5EC, 0x203A2E);
}

QColor NativeCreationStyle::kindTint(const QString& kind, ColorScheme s)
{
    if (kind == QLatin1String("touch"))
        return pick(s, 0x4F6B43, 0xAEBF9E);
    if (kind == QLatin1String("chat"))
        return pick(s, 0x3A6596, 0xA2BAD3);
    if (kind == QLatin1String("ambient"))
        return pick(s, 0x93611A, 0xDBB877);
    if (kind == QLatin1String("emotion"))
        return pick(s, 0x9E4459, 0xD4A1B0);
    if (kind == QLatin1String("neutral"))
        return pick(s, 0x4F4A45, 0xC9C1B8);
    return pick(s, 0x5D5290, 0xB4ADCF);
}

std::array<QColor, 3> NativeCreationStyle::entryCardGradient(bool official, ColorScheme s)
{
    if (official)
        return {cream(s), blush(s), pick(s, 0xF3D9D0, 0x3A2A26)};
    if (s == ColorScheme::dark)
        return {rgb(0x2B2432), rgb(0x302638), rgb(0x35293F)};
    return {rgb(0xF8F3FB), rgb(0xF0E8F6), rgb(0xEADFF1)};
}

QColor NativeCreationStyle::signalRed()
{
    return rgb(0xC74738);
}
QColor NativeCreationStyle::espresso()
{
    return QColor::fromRgbF(0.16f, 0.12f, 0.09f);
}
QColor NativeCreationStyle::oxblood()
{
    return rgb(0x8E2E22);
}
QColor NativeCreationStyle::jade()
{
    return rgb(0x3BBF8A);
}

// The five stored colours are made once; function-local statics are thread-safe.
QColor NativeCreationStyle::emerald()
{
    static const QColor value = rgb(0x2E9B6C);
    return value;
}
QColor NativeCreationStyle::plum()
{
    static const QColor value = rgb(0x6B4E8C);
    return value;
}
QColor NativeCreationStyle::nightShade()
{
    static const QColor value = rgb(0x1B141E);
    return value;
}
QColor NativeCreationStyle::nightPanel()
{
    static const QColor value = rgb(0x140F17);
    return value;
}
QColor NativeCreationStyle::nightDeep()
{
    static const QColor value = rgb(0x0A070C);
    return value;
}

QColor NativeCreationStyle::arrivalDot()
{
    static const QColor value = rgb(0xFFB8AD);
    return value;
}

QColor NativeCreationStyle::arrivalFill()
{
    static const QColor value = rgb(0x1B141E);
    return value;
}

QColor NativeCreationStyle::arrivalLightDay()
{
    static const QColor value = QColor::fromRgbF(1.0F, 0.95F, 0.83F);
    return value;
}

QColor NativeCreationStyle::arrivalLightNight()
{
    static const QColor value = QColor::fromRgbF(1.0F, 0.84F, 0.62F);
    return value;
}

QColor NativeCreationStyle::arrivalMote()
{
    static const QColor value = QColor::fromRgbF(1.0F, 0.97F, 0.89F);
    return value;
}

QColor NativeCreationStyle::duskSky()
{
    static const QColor value = rgb(0x5B3A4F);
    return value;
}

QColor NativeCreationStyle::duskEmber()
{
    static const QColor value = rgb(0x8E4B45);
    return value;
}

QColor NativeCreationStyle::duskFloor()
{
    static const QColor value = rgb(0x2A1C26);
    return value;
}

QColor NativeCreationStyle::eveningGlow()
{
    static const QColor value = rgb(0xF4B27A);
    return value;
}

QColor NativeCreationStyle::emberGlow()
{
    static const QColor value = rgb(0xE07A5F);
    return value;
}

QColor NativeCreationStyle::moonlight()
{
    static const QColor value = rgb(0xFFE9C9);
    return value;
}

QColor NativeCreationStyle::providerMarkRed()
{
    return rgb(0xEA4335);
}

QColor NativeCreationStyle::providerMarkBlue()
{
    return rgb(0x4285F4);
}

QColor NativeCreationStyle::providerMarkYellow()
{
    return rgb(0xFBBC05);
}

QColor NativeCreationStyle::providerMarkGreen()
{
    return rgb(0x34A853);
}

QColor NativeCreationStyle::primaryFace()
{
    return rgb(0xC74738);
}
QColor NativeCreationStyle::primaryLedge()
{
    static const QColor value = rgb(0x8E2E22);
    return value;
}
QColor NativeCreationStyle::darkFieldFill()
{
    return rgb(0x332B28);
}
QColor NativeCreationStyle::white()
{
    return card(ColorScheme::light);
}

QColor NativeCreationStyle::shadowInk()
{
    static const QColor value = rgb(0x000000);
    return value;
}

QColor NativeCreationStyle::presenceGreen()
{
    static const QColor value = rgb(0x3BBF8A);
    return value;
}

QColor NativeCreationStyle::rpsSkin()
{
    static const QColor value = rgb(0xE7B866);
    return value;
}

QColor NativeCreationStyle::sidebarSymbol(ColorScheme s)
{
    return pick(s, 0xB5523F, 0xE8A18D);
}

QColor NativeCreationStyle::sidebarTile(ColorScheme s)
{
    return pick(s, 0xF3E9E1, 0x302622);
}

namespace {

struct ToolTintRow {
    NativeCreationStyle::ToolTint tint;
    const char* raw;
    QRgb light;
    QRgb dark;
    QRgb backgroundLight;
};

constexpr ToolTintRow toolTintRows[] = {
    {NativeCreationStyle::ToolTint::focus, "focus", 0xC74738, 0xFF8A7A, 0xFFE7E2},
    {NativeCreationStyle::ToolTint::water, "water", 0x2C7486, 0x7FC1D1, 0xDDEFF2},
    {NativeCreationStyle::ToolTint::weather, "weather", 0x3A6596, 0xA2BAD3, 0xE3EAF3},
    {NativeCreationStyle::ToolTint::news, "news", 0x8A5A12, 0xF2D29A, 0xFFF1DC},
    {NativeCreationStyle::ToolTint::idea, "idea", 0x6B4F8A, 0xC3AEDB, 0xEEE6F4},
    {NativeCreationStyle::ToolTint::trip, "trip", 0x23855E, 0x6FD3A6, 0xE6F6EE},
    {NativeCreationStyle::ToolTint::reminders, "reminders", 0xC74738, 0xFF8A7A, 0xFFFFFF},
    {NativeCreationStyle::ToolTint::today, "today", 0xC74738, 0xFF8A7A, 0xFFFAF5},
    {NativeCreationStyle::ToolTint::play, "play", 0xFFB884, 0xFFB884, 0x2A2130},
    {NativeCreationStyle::ToolTint::night, "night", 0xFFB884, 0xFFB884, 0x1B141E},
};

const ToolTintRow& row(NativeCreationStyle::ToolTint tint)
{
    return toolTintRows[static_cast<int>(tint)];
}

} // namespace

const QList<NativeCreationStyle::ToolTint>& NativeCreationStyle::allToolTints()
{
    static const QList<ToolTint> all = [] {
        QList<ToolTint> list;
        for (const auto& r : toolTintRows)
            list.append(r.tint);
        return list;
    }();
    return all;
}

QString NativeCreationStyle::rawValue(ToolTint tint)
{
    return QString::fromLatin1(row(tint).raw);
}

std::optional<NativeCreationStyle::ToolTint> NativeCreationStyle::toolTint(const QString& rawValue)
{
    for (const auto& r : toolTintRows) {
        if (rawValue == QLatin1String(r.raw))
            return r.tint;
    }
    return std::nullopt;
}

QColor NativeCreationStyle::color(ToolTint tint, ColorScheme s)
{
    const auto& r = row(tint);
    return pick(s, r.light, r.dark);
}

QColor NativeCreationStyle::background(ToolTint tint, ColorScheme s)
{
    switch (tint) {
    case ToolTint::play:
        return rgb(0x2A2130);
    case ToolTint::night:
        return nightShade();
    case ToolTint::reminders:
    case ToolTint::today:
        return s == ColorScheme::dark ? rgb(0x2B2329) : rgb(row(tint).backgroundLight);
    default:
        return s == ColorScheme::dark ? rgb(0x261E27) : rgb(row(tint).backgroundLight);
    }
}

QColor NativeCreationStyle::onSurface(ToolTint tint, ColorScheme s)
{
    if (tint == ToolTint::night)
        return withOpacity(rgb(0xFFFAF5), 0.92);
    if (tint == ToolTint::play)
        return rgb(0xFF6555);
    if (s == ColorScheme::dark)
        return withOpacity(rgb(row(tint).dark), 0.9);
    return rgb(row(tint).light);
}

bool NativeCreationStyle::isDarkSurface(ToolTint tint)
{
    return tint == ToolTint::play || tint == ToolTint::night;
}

} // namespace palvine
