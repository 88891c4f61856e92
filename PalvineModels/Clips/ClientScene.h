#pragma once

#include "PalvineModels/Clips/ClientClip.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// One room in one look ("base" is the default look), identified by `id`. Interactions, stations, zones
// and transitions are carried unchanged for the parts that read them.
struct ClientScene {
    QString id;
    QString roomId;
    QString lookId;
    std::optional<QString> keyframeUrl;
    std::optional<QString> alphaUrl;
    std::optional<QString> emptyKeyframeUrl;
    qint64 width = 0;
    qint64 height = 0;
    QList<ClientClip> clips;
    std::optional<QList<JSONValue>> interactions;
    std::optional<JSONValue> stations;
    std::optional<QString> ambienceUrl;
    std::optional<JSONValue> zones;
    std::optional<JSONValue> transitions;

    // Alias of keyframeUrl, never encoded.
    const std::optional<QString>& keyframeURL() const { return keyframeUrl; }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ClientScene);

} // namespace palvine
