#pragma once

#include "PalvineModels/JSONValue.h"
#include "PalvineRuntime/Host/ScriptHost.h"

namespace palvine {

// The host of the creation studio's script: "initialize", "dispatch" and "library" only.
class StudioRuntime {
public:
    explicit StudioRuntime(QString folder = ScriptHost::defaultFolder());

    void setCallTimeout(std::chrono::milliseconds timeout) { m_host.setCallTimeout(timeout); }
    int evaluations() const { return m_host.evaluations(); }

    // Throws PalvineError::invalidResponse for another name (nothing is loaded), PalvineError::engine
    // with "studio missing", "studio bootstrap" or "studio action", and the JSON coder's errors.
    QCoro::Task<JSONValue> call(QString method, JSONValue input);

private:
    ScriptHost m_host;
};

} // namespace palvine
