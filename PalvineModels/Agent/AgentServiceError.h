#pragma once

#include <QString>
#include <stdexcept>

namespace palvine {

// The agent service's refusals, as its client reports them. It carries no user-facing text: the
// agent store and views choose their own words.
class AgentServiceError : public std::runtime_error {
public:
    enum class Case {
        dailyCap,
        unavailable,
        conflict,
        staleApproval,
        identityMismatch,
        inputConflict,
        invalidTransition,
        helpQuota
    };

    explicit AgentServiceError(Case errorCase, QString message = QString());

    static AgentServiceError dailyCap(QString message) { return AgentServiceError(Case::dailyCap, std::move(message)); }
    static AgentServiceError unavailable() { return AgentServiceError(Case::unavailable); }
    static AgentServiceError conflict() { return AgentServiceError(Case::conflict); }
    static AgentServiceError staleApproval() { return AgentServiceError(Case::staleApproval); }
    static AgentServiceError identityMismatch() { return AgentServiceError(Case::identityMismatch); }
    static AgentServiceError inputConflict() { return AgentServiceError(Case::inputConflict); }
    static AgentServiceError invalidTransition() { return AgentServiceError(Case::invalidTransition); }
    static AgentServiceError helpQuota() { return AgentServiceError(Case::helpQuota); }

    Case errorCase() const { return m_case; }
    // The service's message for `dailyCap` (possibly empty); empty for every other case.
    QString message() const { return m_message; }

    friend bool operator==(const AgentServiceError& a, const AgentServiceError& b)
    {
        return a.m_case == b.m_case && a.m_message == b.m_message;
    }

private:
    Case m_case;
    QString m_message;
};

} // namespace palvine
