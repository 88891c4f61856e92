#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <optional>

namespace palvine::test {

// Sets environment variables for one scope; their previous values (or absence) come back at its end.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }

    void set(const QByteArray& name, const QByteArray& value)
    {
        if (!m_saved.count(name))
            m_saved[name] =
                qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt;
        qputenv(name.constData(), value);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace palvine::test
