#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace palvine {

// Recognises an MP4-family movie from its first bytes, so a downloaded movie gets the right extension.
namespace MediaContainer {

// "mp4" when bytes 4-7 are "ftyp" and the major brand in bytes 8-11 is one of the MP4 brands;
// absent otherwise, and the caller keeps its own default extension.
std::optional<QString> movieSuffix(const QByteArray& prefix);

} // namespace MediaContainer

} // namespace palvine
