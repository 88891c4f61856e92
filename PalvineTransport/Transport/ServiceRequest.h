#pragma once

#include <QByteArray>
#include <QMap>
#include <QNetworkRequest>
#include <QString>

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

// What the typed send routine sends: a service path relative to the base address, the method and,
// where the endpoint takes them, a body, a query and a time-out in seconds (60 when absent).
struct ServiceCall {
    QString path;
    QString method;
    std::optional<QByteArray> body = std::nullopt;
    QMap<QString, QString> query = {};
    std::optional<double> timeout = std::nullopt;
};

// The answer of an endpoint that returns nothing: any 2xx status, with no body (204) or any JSON body.
struct NoContent {};

} // namespace palvine
