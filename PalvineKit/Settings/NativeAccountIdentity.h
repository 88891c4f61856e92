#pragma once

#include <QString>

namespace palvine {

// How the signed-in user is called on the account pages: the name shown, whether a name is still
// needed, and the name offered for editing. Names that look machine-made are never shown or offered.
struct NativeAccountIdentity {
    NativeAccountIdentity(const QString& name, const QString& email, const QString& locale);

    QString displayName;
    bool needsName = false;
    QString editableName;

    bool operator==(const NativeAccountIdentity&) const = default;

    // False for an empty text, a UUID, a handle of eight or more characters with a digit, or a run of
    // eight or more hexadecimal digits.
    static bool looksLikePersonName(const QString& text);
    // The first letters of the first two words in Latin letters, upper-cased; with `single`, only the
    // text's first character.
    static QString initials(const QString& text, bool single);
    QString initials() const { return initials(displayName, needsName); }
};

} // namespace palvine
