#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace palvine {

// A legal document of the service, in the interface language. The documents open in the desktop's
// browser: this build carries no embedded web view.
class MacLegalPage {
public:
    enum class Kind { terms, privacy };

    static QString rawValue(Kind kind);
    static std::optional<Kind> kind(const QString& rawValue);
    static const char* titleKey(Kind kind);
    static QString pageName(Kind kind);
    // The origin's path, then the language segment (none for "en"), then the page name.
    static QUrl address(Kind kind, const QUrl& origin, const QString& language);
    // Opens the document in the interface language; false when no browser took it.
    static bool open(Kind kind, const QUrl& origin);
};

} // namespace palvine
