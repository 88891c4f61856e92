#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace palvine {

// One row of the fixed crisis-line table: a region code and the number dialled unchanged.
struct NativeCrisisResource {
    QString id;
    QString number;

    // "tel:" and the number as written, dashes kept.
    QUrl dialURL() const { return QUrl(QStringLiteral("tel:") + number); }
    bool operator==(const NativeCrisisResource&) const = default;

    // In the order of the region list.
    static const QList<NativeCrisisResource>& all();
};

} // namespace palvine
