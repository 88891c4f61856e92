#pragma once

#include <QString>
#include <optional>

namespace palvine {

// The feature module's own files (sounds, portraits, props, emblems, backdrops, illustrations),
// compiled into the program under ":/PalvineKit/". A missing file is no error: the feature goes on
// without that image or sound.
class KitResourceBundle {
public:
    static inline const QString root = QStringLiteral(":/PalvineKit");

    KitResourceBundle() = delete;

    // The resource path of "<subdirectory>/<name>.<extension>", or absent when there is no such file
    // or a part is not one plain name (names can come from the service).
    static std::optional<QString> path(const QString& name, const QString& extension, const QString& subdirectory = {});
};

} // namespace palvine
