#pragma once

#include <QString>

namespace palvine {

// The lowercase hexadecimal SHA-256 of a text's UTF-8 bytes (64 characters). The local stores name
// their folders and files with it so that no address, account or name shows on disk.
QString hashedName(const QString& text);

} // namespace palvine
