#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace palvine {

// Standard Base64, padded to whole groups of four; white space or any other character is refused.
// Sixteen or thirty-two characters at a time where the processor allows: audio lines carry most of a spoken reply's
// bytes.
std::optional<QByteArray> decodeStrictBase64(QByteArrayView text);

} // namespace palvine
