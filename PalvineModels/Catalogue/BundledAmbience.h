#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

namespace palvine {

// The ambience sounds on the service's own origin that the media cache may fetch although they lie
// outside its usual media path. The list ships with the application.
namespace BundledAmbience {

// Whether `address` is a bundled ambience sound on `origin`. Reads the shipped list once per process.
bool allows(const QUrl& address, const QUrl& origin);

// The same check against a given list of paths.
bool allows(const QUrl& address, const QUrl& origin, const QSet<QString>& allowedPaths);

// The paths of a JSON array of texts in the file at `path`; empty when the file is missing, unreadable
// or of another shape.
QSet<QString> readAllowedPaths(const QString& path);

} // namespace BundledAmbience

} // namespace palvine
