#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace palvine {

// The mark at the trailing edge of an entry's row: a chevron (with an optional count), an on/off
// state, or nothing.
struct NativePlaySheetEnd {
    enum class Kind { chevron, state, none };
    Kind kind = Kind::none;
    std::optional<int> count; // chevron only
    bool on = false;          // state only

    static NativePlaySheetEnd chevron(std::optional<int> count = std::nullopt) { return {Kind::chevron, count, false}; }
    static NativePlaySheetEnd state(bool on) { return {Kind::state, std::nullopt, on}; }
    static NativePlaySheetEnd none() { return {}; }
    bool operator==(const NativePlaySheetEnd&) const = default;
};

// One play option as its producer hands it over: already localised, with either an action to run
// or a page of further entries to open.
struct NativePlaySheetEntry {
    QString id;
    QString title;
    std::optional<QString> detail;
    QString symbol;
    QString channel;
    std::optional<QString> art;
    NativePlaySheetEnd end;
    bool disabled = false;
    bool keepsOpen = false;
    QList<NativePlaySheetEntry> page;
    std::function<void()> run;
};

// A titled group of entries in display order; the title may be empty.
struct NativePlaySheetGroup {
    QString id;
    QString title;
    QList<NativePlaySheetEntry> entries;
};

} // namespace palvine
