#pragma once

#include <QString>

#include <exception>

namespace palvine {

// The user-facing text of a failed operation: a PalvineError's own text, the connection text for
// anything else.
QString failureText(std::exception_ptr failure);

// Cancellation in any of its forms (ours or an aborted transfer): never shown to the user.
bool isSilentCancellation(std::exception_ptr failure);

} // namespace palvine
