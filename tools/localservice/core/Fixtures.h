#pragma once

#include <QString>

namespace palvine::localservice {

class LocalService;

// Registers the service's routes (Routes.cpp) with their answers read from a fixture folder.
class Fixtures {
public:
    // tools/localservice/fixtures of the source tree this was built from.
    static QString defaultFolder();

    // Answers false and sets `error` when a fixture file is missing or not valid JSON; no route is
    // registered then.
    static bool install(LocalService& service, const QString& folder, QString* error = nullptr);
};

} // namespace palvine::localservice
