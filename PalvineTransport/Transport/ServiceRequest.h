#pragma once

#include <QByteArray>
#include <QNetworkRequest>

#include <optional>

namespace palvine {

// A request to the service as the client built it: the HTTP request with its headers and time-out,
// the method and the body.
struct ServiceRequest {
    QNetworkRequest request;
    QByteArray method;
    std::optional<QByteArray> body;

    QByteArray authorization() const { return request.rawHeader("Authorization"); }
};

// The answer of an endpoint that returns nothing: any 2xx status, with no body (204) or any JSON body.
struct NoContent {};

} // namespace palvine
