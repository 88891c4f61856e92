#pragma once

#include <QString>
#include <exception>

namespace palvine {

// Why a chat send failed: held back by the service for a known reason, or simply not sent.
class NativeChatFailure {
public:
    enum class Case { held, unsent };

    static NativeChatFailure held(const QString& code) { return NativeChatFailure(Case::held, code); }
    static NativeChatFailure unsent() { return NativeChatFailure(Case::unsent, QString()); }

    // Sorts any thrown error; never fails. Only a server failure's body can make a turn held.
    static NativeChatFailure classify(std::exception_ptr error);

    Case kind() const { return m_case; }
    // The reason code of a held turn ("paused" or "daily_limit"); empty when unsent.
    const QString& code() const { return m_code; }

    // The one-line note the conversation shows, in the current language.
    QString note() const;
    QString noteKey() const;

    bool operator==(const NativeChatFailure&) const = default;

private:
    NativeChatFailure(Case kind, QString code) : m_case(kind), m_code(std::move(code)) {}

    Case m_case;
    QString m_code;
};

} // namespace palvine
