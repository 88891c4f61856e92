#pragma once

#include <QPainter>
#include <QString>
#include <QUrl>

#include <optional>

namespace palvine {

struct NativeEnvironmentValues;

// The companion's round picture; the first letter of the name on a warm disc stands in for it.
struct MacCompanionAvatar {
    std::optional<QUrl> cover;
    bool person = false;
    double size = 36;
    QString name;

    // The letter shown in place of the picture: the name's first character, upper-cased.
    QString letter() const;
    void paint(QPainter& painter, QPointF topLeft, const NativeEnvironmentValues& env) const;
};

} // namespace palvine
