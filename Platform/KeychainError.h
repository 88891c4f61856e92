#pragma once

#include "Platform/PlatformError.h"

namespace palvine {

// A keychain operation that failed. The status uses the keychain status numbers callers know:
// -25300 item not found, -25293 access denied, -128 cancelled by the user, -25291 no keychain
// available, -4 not implemented, -2070 any other failure.
class KeychainError : public PlatformError {
public:
    KeychainError(qint32 status, const QString& message) : PlatformError(message), m_status(status) {}

    qint32 status() const { return m_status; }

    static constexpr qint32 itemNotFound = -25300;
    static constexpr qint32 accessDenied = -25293;
    static constexpr qint32 userCanceled = -128;
    static constexpr qint32 notAvailable = -25291;
    static constexpr qint32 unimplemented = -4;
    static constexpr qint32 internalFailure = -2070;

private:
    qint32 m_status;
};

} // namespace palvine
