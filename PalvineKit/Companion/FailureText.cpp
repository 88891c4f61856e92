#include "PalvineKit/Companion/FailureText.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

QString failureText(std::exception_ptr failure)
{
    if (const auto error = palvineError(failure))
        return error->errorDescription();
    return NativeCopy::text(QStringLiteral("shell.content_could_not_be_loaded_check_your_connection"),
                            NativeCopy::locale());
}

bool isSilentCancellation(std::exception_ptr failure)
{
    if (isCancellation(failure))
        return true;
    const auto error = urlError(failure);
    return error && error->code() == URLError::cancelled;
}

} // namespace palvine
