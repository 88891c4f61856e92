#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

#include <optional>

namespace palvine {

// The service's answer for the source of a chat attachment: a remembered moment, a photo or a song.
struct NativeAttachmentSource {
    QString kind;
    QString id;
    std::optional<QString> title;
    QString text;
    std::optional<QString> createdAt; // as the service wrote it
    std::optional<qint64> durationMs; // for a song
    bool hasMedia = false;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeAttachmentSource);

} // namespace palvine
