#pragma once

namespace palvine {

class JSONValue;

// Reads from the account record whether the account has a password.
struct NativePasswordAuthority {
    // Throws when "profile" or its boolean "has_password" is missing.
    static bool hasPassword(const JSONValue& account);
};

} // namespace palvine
