#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace palvine {

// The signed-in credential as requests carry it: the one way to make the bearer header, and the one
// test that an answer still belongs to the sign-in its request was sent with.
class BearerCredential {
public:
    BearerCredential() = delete;

    // "Bearer <token>".
    static QByteArray header(const QString& token);
    // True when `authorization` is the header of the `stored` token; never for no token or no header.
    static bool isHeaderOf(const std::optional<QString>& stored, const QByteArray& authorization);
};

} // namespace palvine
