#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace palvine {

// Reads a failure of the chat extras: the service's error code, its "chatb." text key, and "not found".
namespace NativeChatBFailure {

// The "error" member of a server failure's JSON body: its text, the empty text for another kind of
// value, none when missing, null, not JSON or not a server failure.
std::optional<QString> codeOf(const std::exception_ptr& error);
QString textKeyFor(const std::exception_ptr& error);
bool isNotFound(const std::exception_ptr& error);

} // namespace NativeChatBFailure

} // namespace palvine
