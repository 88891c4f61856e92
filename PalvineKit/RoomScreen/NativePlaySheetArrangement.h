#pragma once

#include "PalvineKit/RoomScreen/NativePlaySheetGroup.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"

#include <QHash>

#include <optional>

namespace palvine {

// How the play sheet arranges what its producer hands it: a few top picks, sections cut to a
// readable length, and the table of pages that a navigation path resolves against. Pure: the same
// inputs always give the same arrangement.
struct NativePlaySheetArrangement {
    QList<NativePlaySheetEntry> candidates;
    QList<NativePlaySheetEntry> stage;
    QList<NativePlaySheetGroup> groups;
    bool expandGroups = false;
    QString locale;

    static constexpr qsizetype topPickCount = 4;
    static constexpr qsizetype groupCutLength = 4;

    QList<NativePlaySheetEntry> topPicks() const;
    // The stage-moves entry that leads the first section; absent when the layout does without it.
    std::optional<NativePlaySheetEntry> stageEntry() const;
    QList<NativePlaySheetGroup> sections() const;
    // Entry id to the entry whose page that id opens.
    QHash<QString, NativePlaySheetEntry> pageTable() const;

    // The illustration shown for an entry id, when it has one.
    static std::optional<NativeIllustrationName> illustration(const QString& id);

private:
    NativePlaySheetEntry stagePageEntry(std::optional<int> count) const;
};

} // namespace palvine
