#include "PalvineRuntime/LifeRuntime.h"

#include "PalvineModels/Core/PalvineError.h"

namespace palvine {

namespace {

JSONValue warmUpInput()
{
    return JSONValue(JSONValue::Object{{QStringLiteral("kit"), JSONValue(QStringLiteral("human"))}});
}

} // namespace

LifeRuntime::LifeRuntime(QString folder) : m_host(ScriptHostProfile::life(), std::move(folder)) {}

LifeRuntime& LifeRuntime::shared()
{
    static LifeRuntime instance;
    return instance;
}

QCoro::Task<JSONValue> LifeRuntime::call(QString method, JSONValue input)
{
    if (!m_host.accepts(method))
        throw PalvineError::invalidResponse();
    const QString argument = input.jsonString();
    const QString answer = co_await m_host.invoke(std::move(method), argument);
    co_return JSONValue::decode(answer.toUtf8());
}

QCoro::Task<void> LifeRuntime::warmUp()
{
    try {
        co_await call(QString::fromLatin1("registry"), warmUpInput());
    } catch (...) {
    }
}

} // namespace palvine
