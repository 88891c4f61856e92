#pragma once

#include <QString>

#include <exception>

namespace palvine {

// The textual description of a failure, for the stores' log lines.
QString describeFailure(std::exception_ptr error);

} // namespace palvine
