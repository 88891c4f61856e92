#include "PalvineKit/ViewKit/NativeFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace palvine {

namespace {

QString cjkSuffix(const QString& locale)
{
    if (locale == QLatin1String("ja"))
        return QStringLiteral("JP");
    if (locale == QLatin1String("ko"))
        return QStringLiteral("KR");
    return QStringLiteral("SC");
}

// Names of fonts the views ask for by name, and the Noto face that stands for each.
const QHash<QString, NativeFonts::NamedFace>& namedTable()
{
    static const QHash<QString, NativeFonts::NamedFace> table = {
        {QStringLiteral("NotoSerifSC-Bold"), {QStringLiteral("Noto Serif CJK SC"), QFont::Bold}},
        // No Songti face here; the CJK serif is the nearest.
        {QStringLiteral("STSongti-SC-Bold"), {QStringLiteral("Noto Serif CJK SC"), QFont::Bold}},
        {QStringLiteral("NotoSansSC-Regular"), {QStringLiteral("Noto Sans CJK SC"), QFont::Normal}},
        // No handwriting face in Noto; the serif italic is used where the views ask for it.
        {QStringLiteral("Noteworthy"), {QStringLiteral("Noto Serif"), QFont::Normal}},
    };
    return table;
}

void setPixelSize(QFont& font, double pixelSize)
{
    // Qt takes whole pixels; fractional point sizes round to the nearest.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
}

} // namespace

QStringList NativeFonts::families(NativeFontDesign design, const QString& locale)
{
    const QString cjk = cjkSuffix(locale);
    switch (design) {
    case NativeFontDesign::serif:
        return {QStringLiteral("Noto Serif"), QStringLiteral("Noto Serif CJK ") + cjk};
    case NativeFontDesign::monospaced:
        return {QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Sans Mono CJK ") + cjk};
    case NativeFontDesign::rounded: // Noto has no rounded design; the sans stands in.
    case NativeFontDesign::standard:
        break;
    }
    return {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK ") + cjk};
}

std::optional<NativeFonts::NamedFace> NativeFonts::namedFace(const QString& name)
{
    const auto& table = namedTable();
    const auto it = table.find(name);
    if (it == table.end())
        return std::nullopt;
    return *it;
}

bool NativeFonts::hasNamedFont(const QString& name)
{
    const auto face = namedFace(name);
    return face && QFontDatabase::hasFamily(face->family);
}

QFont NativeFonts::systemFont(double pixelSize, QFont::Weight weight, NativeFontDesign design, const QString& locale)
{
    QFont font;
    font.setFamilies(families(design, locale));
    font.setWeight(weight);
    font.setStyleHint(design == NativeFontDesign::serif        ? QFont::Serif
                      : design == NativeFontDesign::monospaced ? QFont::Monospace
                                                               : QFont::SansSerif);
    setPixelSize(font, pixelSize);
    return font;
}

std::optional<QFont> NativeFonts::namedFont(const QString& name, double pixelSize, const QString& locale)
{
    if (!hasNamedFont(name))
        return std::nullopt;
    const NamedFace face = *namedFace(name);
    QFont font;
    font.setFamilies({face.family, (face.family.contains(QLatin1String("Sans")) ? QStringLiteral("Noto Sans CJK ")
                                                                                : QStringLiteral("Noto Serif CJK ")) +
                                       cjkSuffix(locale)});
    font.setWeight(face.weight);
    if (name == QLatin1String("Noteworthy"))
        font.setItalic(true);
    setPixelSize(font, pixelSize);
    return font;
}

} // namespace palvine
