#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace palvine {

// One entry of the room's play sheet.
struct NativePlaySheetEntry {
    // What the entry shows at its trailing edge.
    struct End {
        enum class Kind { chevron, state, none };
        Kind kind = Kind::none;
        std::optional<int> count; // chevron
        bool on = false;          // state
        bool operator==(const End&) const = default;
    };

    QString id;
    QString title;
    std::optional<QString> detail;
    QString symbol;
    QString channel;
    std::optional<QString> art;
    End end;
    bool disabled = false;
    bool keepsOpen = false;
    QList<NativePlaySheetEntry> page;
    std::function<void()> run;
};

} // namespace palvine
