#pragma once

#include <QString>

#include <optional>

namespace palvine {

// Where today's wish of a companion is fulfilled: a room page to open, or a hint to show when the
// wish is fulfilled by an action in the room itself.
namespace NativeWishGo {

struct Route {
    enum class Case { page, hint };
    Case kind;
    QString value; // the page name, or the text key of the hint

    bool operator==(const Route&) const = default;
};

// The kind is compared whole and case-sensitively; a place matters only to "want_place".
std::optional<Route> route(const QString& kind, const std::optional<QString>& place);

} // namespace NativeWishGo

} // namespace palvine
