#include "PalvineKit/ViewKit/NativeTextRole.h"

namespace palvine {

namespace {

using S = NativeTextStyle;
using D = NativeFontDesign;

// In declaration order of NativeTextRole.
const NativeTextRoleInfo roleTable[] = {
    {S::largeTitle, 30, QFont::Bold, D::serif, false, false},      // display
    {S::title, 22, QFont::DemiBold, D::rounded, false, false},     // title
    {S::headline, 15, QFont::DemiBold, D::standard, false, false}, // headline
    {S::body, 14, QFont::Normal, D::standard, false, false},       // body
    {S::subheadline, 13, QFont::Normal, D::standard, false, true}, // callout
    {S::footnote, 12, QFont::Normal, D::standard, false, true},    // footnote
    {S::largeTitle, 56, QFont::Medium, D::rounded, false, false},  // numeral
    {S::largeTitle, 64, QFont::Bold, D::serif, false, false},      // waterCount
    {S::largeTitle, 40, QFont::Bold, D::serif, false, false},      // waterCardCount
    {S::body, 16, QFont::Normal, D::standard, false, false},       // readingQuote
    {S::title, 24, QFont::Bold, D::serif, false, false},           // radioTitle
    {S::title, 28, QFont::Bold, D::serif, true, false},            // panelTitle
    {S::title3, 18, QFont::Bold, D::serif, true, false},           // sidebarTitle
    {S::headline, 14, QFont::Bold, D::standard, false, false},     // cardTitle
    {S::title3, 20, QFont::Bold, D::serif, true, false},           // dayTitle
    {S::largeTitle, 30, QFont::Bold, D::serif, false, false},      // companionName
    {S::headline, 15, QFont::DemiBold, D::serif, false, false},    // companionTag
    {S::largeTitle, 30, QFont::Bold, D::serif, false, false},      // pageTitle
    {S::footnote, 12, QFont::Normal, D::standard, false, true},    // eyebrow
    {S::subheadline, 12, QFont::Normal, D::standard, false, true}, // section
    {S::body, 15, QFont::DemiBold, D::standard, false, false},     // control
    {S::subheadline, 13, QFont::Normal, D::standard, false, true}, // detail
    {S::footnote, 12, QFont::Normal, D::standard, false, true},    // metadata
};

} // namespace

const NativeTextRoleInfo& nativeTextRoleInfo(NativeTextRole role)
{
    return roleTable[static_cast<int>(role)];
}

const QList<NativeTextRole>& allNativeTextRoles()
{
    static const QList<NativeTextRole> all = [] {
        QList<NativeTextRole> list;
        for (int i = 0; i <= static_cast<int>(NativeTextRole::metadata); ++i)
            list.append(static_cast<NativeTextRole>(i));
        return list;
    }();
    return all;
}

} // namespace palvine
