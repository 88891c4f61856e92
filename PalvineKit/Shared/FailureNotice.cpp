#include "PalvineKit/Shared/FailureNotice.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

std::optional<QString> failureNotice(std::exception_ptr error, std::optional<QString> fallback)
{
    if (isCancellation(error))
        return std::nullopt;
    if (const auto failure = palvineError(error)) {
        const auto text = failure->errorDescription();
        if (!text.isEmpty())
            return text;
    }
    if (fallback)
        return fallback;
    return NativeCopy::text(QStringLiteral("native.unavailable"), NativeCopy::locale());
}

} // namespace palvine
