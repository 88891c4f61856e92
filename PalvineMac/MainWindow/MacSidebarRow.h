#pragma once

#include "PalvineModels/Account/CompanionSummary.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace palvine {

// One companion as the sidebar lists it; identified by `id`.
struct MacSidebarRow {
    QString id;
    QString name;
    QString status;
    std::optional<QUrl> cover;
    bool person = false;
    bool building = false;
    bool departed = false;
    int unread = 0;
    bool atHome = false;

    // The row of a companion: `ready` says this window saw its preparation finish.
    static MacSidebarRow make(const CompanionSummary& companion, const std::optional<QUrl>& base, bool ready,
                              int unread, const QString& locale);
    // Rows whose name holds the trimmed filter (case-insensitive); all rows for an empty one.
    static QList<MacSidebarRow> filtered(const QList<MacSidebarRow>& rows, const QString& filter);

    bool operator==(const MacSidebarRow&) const = default;
};

} // namespace palvine
