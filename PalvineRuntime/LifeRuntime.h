#pragma once

#include "PalvineModels/JSONValue.h"
#include "PalvineRuntime/Host/ScriptHost.h"

namespace palvine {

// The host of the life script: the life features send a named request with a JSON value and read the
// script's JSON answer themselves. Only the life methods are accepted.
class LifeRuntime {
public:
    explicit LifeRuntime(QString folder = ScriptHost::defaultFolder());

    // One process-wide instance, made on first use and never replaced.
    static LifeRuntime& shared();

    void setCallTimeout(std::chrono::milliseconds timeout) { m_host.setCallTimeout(timeout); }
    int evaluations() const { return m_host.evaluations(); }

    // Throws PalvineError::invalidResponse for a name outside the list (nothing is loaded),
    // PalvineError::engine with "life missing", "life bootstrap" or "life action", and the JSON
    // coder's errors unchanged.
    QCoro::Task<JSONValue> call(QString method, JSONValue input);

    // Loads the script ahead of the first real call; never fails.
    QCoro::Task<void> warmUp();

private:
    ScriptHost m_host;
};

} // namespace palvine
