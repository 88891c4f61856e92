#pragma once

#include "PalvineKit/ViewKit/NativeTextRole.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The one alias table from the font names and designs views ask for to installed Noto families.
struct NativeFonts {
    NativeFonts() = delete;

    // The families of the system font in `design`, the CJK family of `locale` after the Latin one.
    static QStringList families(NativeFontDesign design, const QString& locale);
    // The installed family and weight a named font stands for; absent when the name is unknown.
    struct NamedFace {
        QString family;
        QFont::Weight weight;
    };
    static std::optional<NamedFace> namedFace(const QString& name);
    // True when the named font exists on this system.
    static bool hasNamedFont(const QString& name);

    // The system font at `pixelSize` logical pixels.
    static QFont systemFont(double pixelSize, QFont::Weight weight, NativeFontDesign design, const QString& locale);
    // The named font at `pixelSize`, or absent when it does not load.
    static std::optional<QFont> namedFont(const QString& name, double pixelSize, const QString& locale);
};

} // namespace palvine
