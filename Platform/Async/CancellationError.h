#pragma once

#include <exception>

namespace palvine {

// Thrown by work that stops because it was cancelled. Callers treat it as silent: never shown as an error.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override;
};

// True when `error` holds a CancellationError; false for other errors and for no error.
bool isCancellation(std::exception_ptr error);

} // namespace palvine
