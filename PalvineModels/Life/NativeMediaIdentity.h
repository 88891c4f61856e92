#pragma once

#include <QString>
#include <QUrl>

namespace palvine {

// The fixed-length key under which the media caches store the file of an address.
class NativeMediaIdentity {
public:
    NativeMediaIdentity() = delete;

    // The SHA-256 of the address's full text as 64 lower-case hexadecimal digits.
    static QString key(const QUrl& url);
};

} // namespace palvine
