#pragma once

#include "PalvineModels/Account/AuthUser.h"
#include "Platform/Async/CancellationToken.h"

#include <QPointer>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;
struct NativeCarePreferences;
struct NativeChatLatency;

// The signed-in account's own settings on the service: AI-data consent and age, password, push device,
// care preferences and the chat latency report. Got from `client.account()`; it holds the client
// weakly, so a call ends as cancelled once the client is gone.
class UserAccountEndpoints {
public:
    explicit UserAccountEndpoints(PalvineClient& client) : m_client(&client) {}

    // Records the AI-data consent and answers the refreshed user, who must be able to enter.
    QCoro::Task<AuthUser> recordAIDataConsent(CancellationToken token = {}) const;
    QCoro::Task<void> confirmAge(CancellationToken token = {}) const;
    // Without a current password it sets a first one.
    QCoro::Task<void> changePassword(QString newPassword, std::optional<QString> currentPassword = {},
                                     CancellationToken token = {}) const;
    QCoro::Task<void> unregisterDevice(QString pushToken, CancellationToken token = {}) const;
    // Reads the care preferences, or changes the given values; answers them as the service holds them.
    // The records are declared in PalvineModels (Catalogue/NativeCarePreferences.h,
    // ChatSend/NativeChatLatency.h); callers include them.
    QCoro::Task<NativeCarePreferences> carePreferences(std::optional<bool> emailConsent = {},
                                                       std::optional<QString> level = {},
                                                       CancellationToken token = {}) const;
    // Best effort: never fails, and drops a report of an earlier sign-in.
    QCoro::Task<void> recordChatLatency(NativeChatLatency latency, std::optional<QUuid> generation = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
