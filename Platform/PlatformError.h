#pragma once

#include <QString>
#include <stdexcept>

namespace palvine {

// A platform service that cannot do what was asked (a folder that cannot be made, a bad name).
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromStdString(what()); }
};

} // namespace palvine
