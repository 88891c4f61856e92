#pragma once

#include <QSet>
#include <QString>

namespace palvine {

// The local strength rule for a new password: length, variety, not a common password, not a
// straight run, not the e-mail's local part.
class NativePasswordRule {
public:
    NativePasswordRule() = delete;

    static bool accepts(const QString& password, const QString& email);

    // The common passwords refused outright, lower case, from the module's resources.
    static const QSet<QString>& commonPasswords();
};

} // namespace palvine
