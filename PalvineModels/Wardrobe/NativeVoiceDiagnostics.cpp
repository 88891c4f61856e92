#include "PalvineModels/Wardrobe/NativeVoiceDiagnostics.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

void NativeVoiceDiagnostics::failure(const QString& event, std::exception_ptr error)
{
    Q_UNUSED(event);
    [[maybe_unused]] const auto derived = fields(error);
}

QMap<QString, double> NativeVoiceDiagnostics::fields(std::exception_ptr error)
{
    if (const auto failure = palvineError(error)) {
        if (failure->kind() == PalvineError::Kind::credentialStore)
            return {{QStringLiteral("credential_code"), double(failure->credentialStatus())}};
        if (failure->kind() == PalvineError::Kind::server)
            return {{QStringLiteral("http_status"), double(failure->status())}};
        return {{QStringLiteral("other"), 1.0}};
    }
    if (isCancellation(error))
        return {{QStringLiteral("cancelled"), 1.0}};
    // URL loading errors belong to the transport layer, which this module sits below; they count as other.
    return {{QStringLiteral("other"), 1.0}};
}

} // namespace palvine
