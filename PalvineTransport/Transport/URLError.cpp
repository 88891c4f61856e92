#include "PalvineTransport/Transport/URLError.h"

namespace palvine {

const char* URLError::what() const noexcept
{
    switch (m_code) {
    case cancelled:
        return "URLError.cancelled";
    case badURL:
        return "URLError.badURL";
    case timedOut:
        return "URLError.timedOut";
    case cannotFindHost:
        return "URLError.cannotFindHost";
    case cannotConnectToHost:
        return "URLError.cannotConnectToHost";
    case networkConnectionLost:
        return "URLError.networkConnectionLost";
    case httpTooManyRedirects:
        return "URLError.httpTooManyRedirects";
    case notConnectedToInternet:
        return "URLError.notConnectedToInternet";
    case badServerResponse:
        return "URLError.badServerResponse";
    case secureConnectionFailed:
        return "URLError.secureConnectionFailed";
    case unknown:
        break;
    }
    return "URLError.unknown";
}

URLError URLError::fromReply(QNetworkReply::NetworkError error, bool abortedByUs)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return URLError(abortedByUs ? cancelled : timedOut);
    case QNetworkReply::TimeoutError:
        return URLError(timedOut);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return URLError(cannotConnectToHost);
    case QNetworkReply::HostNotFoundError:
        return URLError(cannotFindHost);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // the connection ended and the body is never sent twice
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return URLError(networkConnectionLost);
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return URLError(notConnectedToInternet);
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::UnknownProxyError:
        return URLError(secureConnectionFailed);
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return URLError(httpTooManyRedirects);
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return URLError(badServerResponse);
    case QNetworkReply::ProxyTimeoutError:
        return URLError(timedOut);
    default:
        return URLError(unknown);
    }
}

std::optional<URLError> urlError(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const URLError& failure) {
        return failure;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace palvine
