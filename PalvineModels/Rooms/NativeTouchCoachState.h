#pragma once

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The room's touch coach: invites a user who has not touched the companion today to touch a zone
// not yet touched since the coach appeared, and places its pill beside the companion.
struct NativeTouchCoachState {
    NativeTouchCoachState(qint64 touchesToday, const QMap<QString, qint64>& counts);

    bool eligible = false;
    bool dismissed = false;
    std::optional<QString> currentZone;
    QMap<QString, qint64> baseline;

    void dismiss();
    // The zone to invite to touch: the current one while it stays untouched, else the first untouched.
    std::optional<QString> invite(const QStringList& zones, const QMap<QString, qint64>& counts) const;
    void update(const QStringList& zones, const QMap<QString, qint64>& counts);

    // Where the pill goes beside the head (or the bounds' centre), on the touch point's side when it fits.
    static std::optional<QRectF> pillFrame(const QPointF& point, const std::optional<QRectF>& head, const QSizeF& pill,
                                           const QRectF& bounds);

    bool operator==(const NativeTouchCoachState&) const = default;
};

} // namespace palvine
