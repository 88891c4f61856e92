#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace palvine {

// A link to a web page with a few key points. The address is opened only through `safeURL`.
struct ChatLinkCard {
    QString title;
    QString domain;
    QString url;
    QStringList points;

    // The address when it is an https address with a host and no user or password part.
    std::optional<QUrl> safeURL() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatLinkCard);

} // namespace palvine
