#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace palvine {

// Standard Base64, padded to whole groups of four; white space or any other character is refused.
// Sixteen or thirty-two characters at a time where the processor allows: audio lines carry most of a spoken reply's
// bytes.
std::optional<QByteArray> decodeStrictBase64(QByteArrayView text);
// The same into `bytes`, whose storage is reused when no other copy shares it; false (and `bytes`
// unspecified) for text that is not strict Base64.
bool decodeStrictBase64(QByteArrayView text, QByteArray& bytes);

} // namespace palvine
