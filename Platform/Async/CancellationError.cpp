#include "Platform/Async/CancellationError.h"

namespace palvine {

const char* CancellationError::what() const noexcept
{
    return "cancelled";
}

bool isCancellation(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace palvine
