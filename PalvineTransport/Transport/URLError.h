#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

namespace palvine {

// A transfer that failed below HTTP. Codes keep the numbers callers and logs already know.
class URLError : public std::exception {
public:
    enum Code : int {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        httpTooManyRedirects = -1007,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        secureConnectionFailed = -1200,
    };

    explicit URLError(Code code) : m_code(code) {}

    Code code() const { return m_code; }
    const char* what() const noexcept override;

    // The failure of a finished reply that did not deliver an HTTP answer. `timedOut` tells an abort
    // of the transfer time-out apart from one of ours: Qt reports both as a cancelled operation.
    static URLError fromReply(QNetworkReply::NetworkError error, bool abortedByUs);

private:
    Code m_code;
};

// The URLError held by `error`; absent for other errors.
std::optional<URLError> urlError(std::exception_ptr error);

} // namespace palvine
