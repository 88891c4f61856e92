#pragma once

#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace palvine {

// The one shared error of the service client, sign-in, engine hosts and audio. Only thrown and
// described; the payloads travel for code that inspects the error and are never shown.
class PalvineError : public std::exception {
public:
    enum class Kind {
        challengeRequired, // url
        credentialStore,   // credentialStatus
        server,            // status, body
        engine,            // message
        unauthenticated,
        invalidResponse,
        oversizedStream,
        invalidPCM,
        updateRequired,
    };

    static PalvineError challengeRequired(QUrl url);
    static PalvineError credentialStore(qint32 status);
    static PalvineError server(qint64 status, QString body);
    static PalvineError engine(QString message);
    static PalvineError unauthenticated() { return PalvineError(Kind::unauthenticated); }
    static PalvineError invalidResponse() { return PalvineError(Kind::invalidResponse); }
    static PalvineError oversizedStream() { return PalvineError(Kind::oversizedStream); }
    static PalvineError invalidPCM() { return PalvineError(Kind::invalidPCM); }
    static PalvineError updateRequired() { return PalvineError(Kind::updateRequired); }

    Kind kind() const { return m_kind; }
    QUrl url() const { return m_url; }
    qint32 credentialStatus() const { return m_credentialStatus; }
    qint64 status() const { return m_status; }
    QString body() const { return m_text; }    // the server's answer text
    QString message() const { return m_text; } // the engine's message

    // The user-facing text in the current language.
    QString errorDescription() const;
    // The case's name only: payloads stay out of logs.
    const char* what() const noexcept override;

private:
    explicit PalvineError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QUrl m_url;
    qint32 m_credentialStatus = 0;
    qint64 m_status = 0;
    QString m_text;
};

// The PalvineError held by `error`; absent for other errors and for no error.
std::optional<PalvineError> palvineError(std::exception_ptr error);
// True when `error` holds a PalvineError (of `kind`, when given).
bool isPalvineError(std::exception_ptr error, std::optional<PalvineError::Kind> kind = std::nullopt);

} // namespace palvine
