#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace palvine {

// The text shown for a failure of these services: the error's own description when it has one,
// else the fallback, else the text of "native.unavailable". A cancellation gives none.
std::optional<QString> failureNotice(std::exception_ptr error, std::optional<QString> fallback = std::nullopt);

} // namespace palvine
