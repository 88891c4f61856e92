#include "PalvineRuntime/StudioRuntime.h"

#include "PalvineModels/Core/PalvineError.h"

namespace palvine {

StudioRuntime::StudioRuntime(QString folder) : m_host(ScriptHostProfile::studio(), std::move(folder)) {}

QCoro::Task<JSONValue> StudioRuntime::call(QString method, JSONValue input)
{
    if (!m_host.accepts(method))
        throw PalvineError::invalidResponse();
    const QString argument = input.jsonString();
    const QString answer = co_await m_host.invoke(std::move(method), argument);
    co_return JSONValue::decode(answer.toUtf8());
}

} // namespace palvine
