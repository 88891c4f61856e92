#pragma once

#include "PalvineRuntime/Host/ScriptHostProfile.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

namespace palvine {

// One script context on a thread of its own: loads its script on first use, then runs one named
// method of the script's global object per call with one text argument and answers its text. Calls
// to one host run one after another; calls to different hosts run at the same time.
class ScriptHost {
public:
    // Scripts are read from `folder` ("<folder>/<name>.js"); the module's resources by default.
    explicit ScriptHost(ScriptHostProfile profile, QString folder = defaultFolder());
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    static QString defaultFolder();

    // A call (or a load) running longer than this is interrupted and fails like a script exception.
    void setCallTimeout(std::chrono::milliseconds timeout);

    // False for a name outside the host's accepted list.
    bool accepts(const QString& method) const { return !m_profile.methods || m_profile.methods->contains(method); }

    // Throws PalvineError: invalidResponse for a name the host does not accept (nothing is loaded),
    // engine with the missing-script, load-failure or call-failure text; a script file that exists
    // but cannot be read throws PlatformError.
    QCoro::Task<QString> invoke(QString method, QString argument);

    // How many times the script was evaluated, failed loads included.
    int evaluations() const;

private:
    class Worker;
    const ScriptHostProfile m_profile;
    std::unique_ptr<Worker> m_worker;
};

} // namespace palvine
