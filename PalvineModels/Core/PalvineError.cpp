#include "PalvineModels/Core/PalvineError.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QLocale>

namespace palvine {

PalvineError PalvineError::challengeRequired(QUrl url)
{
    PalvineError error(Kind::challengeRequired);
    error.m_url = std::move(url);
    return error;
}

PalvineError PalvineError::credentialStore(qint32 status)
{
    PalvineError error(Kind::credentialStore);
    error.m_credentialStatus = status;
    return error;
}

PalvineError PalvineError::server(qint64 status, QString body)
{
    PalvineError error(Kind::server);
    error.m_status = status;
    error.m_text = std::move(body);
    return error;
}

PalvineError PalvineError::engine(QString message)
{
    PalvineError error(Kind::engine);
    error.m_text = std::move(message);
    return error;
}

QString PalvineError::errorDescription() const
{
    const QString locale = NativeCopy::locale();
    switch (m_kind) {
    case Kind::challengeRequired:
        return NativeCopy::text(QStringLiteral("shell.complete_the_security_check_to_continue"), locale);
    case Kind::credentialStore:
        return NativeCopy::text(QStringLiteral("shell.unable_to_access_secure_credentials_on_this_device"), locale);
    case Kind::server:
        return NativeCopy::format(QStringLiteral("shell.request_failed"),
                                  {{QStringLiteral("status"), QLocale::system().toString(m_status)}}, locale);
    case Kind::engine:
        return NativeCopy::text(QStringLiteral("shell.companion_interaction_is_unavailable"), locale);
    case Kind::unauthenticated:
        return NativeCopy::text(QStringLiteral("shell.please_sign_in_first"), locale);
    case Kind::invalidResponse:
    case Kind::oversizedStream:
    case Kind::invalidPCM:
        return NativeCopy::text(QStringLiteral("shell.the_service_returned_unreadable_content"), locale);
    case Kind::updateRequired:
        return NativeCopy::text(QStringLiteral("native.updateRequired"), locale);
    }
    return NativeCopy::text(QStringLiteral("native.unavailable"), locale);
}

const char* PalvineError::what() const noexcept
{
    switch (m_kind) {
    case Kind::challengeRequired:
        return "PalvineError.challengeRequired";
    case Kind::credentialStore:
        return "PalvineError.credentialStore";
    case Kind::server:
        return "PalvineError.server";
    case Kind::engine:
        return "PalvineError.engine";
    case Kind::unauthenticated:
        return "PalvineError.unauthenticated";
    case Kind::invalidResponse:
        return "PalvineError.invalidResponse";
    case Kind::oversizedStream:
        return "PalvineError.oversizedStream";
    case Kind::invalidPCM:
        return "PalvineError.invalidPCM";
    case Kind::updateRequired:
        return "PalvineError.updateRequired";
    }
    return "PalvineError";
}

std::optional<PalvineError> palvineError(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& palvine) {
        return palvine;
    } catch (...) {
        return std::nullopt;
    }
}

bool isPalvineError(std::exception_ptr error, std::optional<PalvineError::Kind> kind)
{
    const auto found = palvineError(std::move(error));
    return found && (!kind || found->kind() == *kind);
}

} // namespace palvine
