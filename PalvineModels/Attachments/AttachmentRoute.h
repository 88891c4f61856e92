#pragma once

#include <QString>

namespace palvine {

// Builds the service path of an attachment's source from identifiers that came from the service and
// the chat, refusing any piece that could change the path's shape.
class AttachmentRoute {
public:
    AttachmentRoute() = delete;

    // "api/native/v1/companions/<petID>/attachments/<kind>/<id>[/media]"; throws
    // PalvineError::invalidResponse for a kind other than "photo", "memory", "song" or a refused piece.
    static QString path(const QString& petID, const QString& kind, const QString& id, bool media);

    // Not empty, at most 200 characters, not "." or "..", no control or format character, and none
    // of / \ ? # %.
    static bool isAcceptedPiece(const QString& piece);
};

} // namespace palvine
