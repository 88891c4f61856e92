#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace palvine {

// The service address and environment of this build, validated once.
struct AppConfiguration {
    QUrl baseURL;
    QString environment;
    // Present when the build has no usable service address: the text the start-up screen shows.
    std::optional<QString> validationError;

    // From the bundle information ("PalvineAPIBaseURL", "PalvineEnvironment").
    static AppConfiguration fromBundle();
    // An https address with a host; anything else carries the validation text.
    static AppConfiguration make(const QString& address, QString environment);
};

} // namespace palvine
