#pragma once

#include <QString>

namespace palvine {

// The user's folders for application data, caches, temporary files and the application-group
// container shared with the widget host, under the XDG base directories. The environment is read on
// every call. A missing folder is created, with its missing parents, readable by the user only (0700);
// folders that already exist keep their permissions. Every function throws PlatformError when the
// folder cannot be found or made.
class StandardPaths {
public:
    // $XDG_DATA_HOME (default ~/.local/share); callers add their own "Palvine/..." below it.
    static QString applicationSupport();
    // $XDG_CACHE_HOME (default ~/.cache).
    static QString caches();
    // "palvine" in $XDG_RUNTIME_DIR, else "palvine-<uid>" in the system's temporary folder; it must be
    // owned by the user and closed to everyone else.
    static QString temporary();
    // $XDG_DATA_HOME/<group>: the container of the application group named by the bundle information
    // key PalvineAppGroup, or of the given group. A group that is not one plain folder name is refused.
    static QString groupContainer();
    static QString groupContainer(const QString& group);
    // $XDG_CONFIG_HOME (default ~/.config): where the standard user defaults live.
    static QString configuration();

    // Makes the folder and its missing parents (0700) when needed and answers it. Every folder the
    // application makes goes through here; its files through PrivateFile (0600).
    static QString folder(const QString& path);
};

} // namespace palvine
