#pragma once

#include <QMap>
#include <QString>
#include <exception>

namespace palvine {

// The failure hook of the service client, sign-in and agent store. It records nothing: failures are
// already logged where they happen, and the error's payloads must not travel further.
class NativeVoiceDiagnostics {
public:
    NativeVoiceDiagnostics() = delete;

    static void failure(const QString& event, std::exception_ptr error);

    // The one numeric field that describes `error`: "credential_code", "http_status", "cancelled" or "other".
    static QMap<QString, double> fields(std::exception_ptr error);
};

} // namespace palvine
