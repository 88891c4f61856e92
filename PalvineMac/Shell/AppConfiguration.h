#pragma once

#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace palvine {

// The one refusal of a service address; it never leaves AppConfiguration's reading.
class ConfigurationError : public std::exception {
public:
    enum class Code { invalid };
    explicit ConfigurationError(Code code = Code::invalid) : m_code(code) {}
    Code code() const { return m_code; }
    const char* what() const noexcept override { return "ConfigurationError.invalid"; }
    bool operator==(const ConfigurationError& other) const { return m_code == other.m_code; }

private:
    Code m_code;
};

// The service this build talks to, read once from the bundle information and validated.
struct AppConfiguration {
    static inline const QString baseURLKey = QStringLiteral("PalvineAPIBaseURL");
    static inline const QString environmentKey = QStringLiteral("PalvineEnvironment");
    static inline const QString messageKey =
        QStringLiteral("shell.this_build_has_no_service_configured_use_a_configured_build");
    // Never resolves: ".invalid" is reserved.
    static inline const QUrl placeholderURL{QStringLiteral("https://unconfigured.palvine.invalid/")};

    QUrl baseURL;
    QString environment;
    std::optional<QString> validationError;

    // Reads both keys of the bundle information; never fails.
    static AppConfiguration read();
    // The configuration of an address text and environment, as read() forms it.
    static AppConfiguration make(const std::optional<QString>& address, const std::optional<QString>& environment);
    // The accepted address, or ConfigurationError. Scheme and host are read from the text itself,
    // because QUrl lower-cases both.
    static QUrl validatedBaseURL(const QString& text);
};

} // namespace palvine
