#pragma once

#include <QFont>
#include <QList>

namespace palvine {

// The platform text styles a role scales with.
enum class NativeTextStyle { largeTitle, title, title3, headline, body, subheadline, footnote };

// The font designs of the system font.
enum class NativeFontDesign { standard, serif, rounded, monospaced };

// The closed vocabulary of text roles; every feature text names one.
enum class NativeTextRole {
    display,
    title,
    headline,
    body,
    callout,
    footnote,
    numeral,
    waterCount,
    waterCardCount,
    readingQuote,
    radioTitle,
    panelTitle,
    sidebarTitle,
    cardTitle,
    dayTitle,
    companionName,
    companionTag,
    pageTitle,
    eyebrow,
    section,
    control,
    detail,
    metadata,
};

// Everything that belongs to one role.
struct NativeTextRoleInfo {
    NativeTextStyle textStyle;
    double points;
    QFont::Weight weight;
    NativeFontDesign design;
    bool namedSerifFace; // set in "NotoSerifSC-Bold" when it loads
    bool mutedInk;       // coloured in muted ink (ink under increased contrast)
};

const NativeTextRoleInfo& nativeTextRoleInfo(NativeTextRole role);
inline NativeTextStyle textStyle(NativeTextRole role)
{
    return nativeTextRoleInfo(role).textStyle;
}
const QList<NativeTextRole>& allNativeTextRoles();

} // namespace palvine
