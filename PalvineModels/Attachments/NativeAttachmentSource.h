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

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(
            field("kind", &NativeAttachmentSource::kind), field("id", &NativeAttachmentSource::id),
            field("title", &NativeAttachmentSource::title), field("text", &NativeAttachmentSource::text),
            field("createdAt", &NativeAttachmentSource::createdAt),
            field("durationMs", &NativeAttachmentSource::durationMs),
            field("hasMedia", &NativeAttachmentSource::hasMedia));
        return fields;
    }
};

} // namespace palvine
