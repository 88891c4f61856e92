#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace palvine {

// Turns a catalogue media address (cover picture, sample clip) into one the application may load:
// https anywhere, plain http only from a development service on this machine.
namespace CatalogMediaURL {

std::optional<QUrl> resolve(const std::optional<QString>& text, const std::optional<QUrl>& base);

} // namespace CatalogMediaURL

} // namespace palvine
