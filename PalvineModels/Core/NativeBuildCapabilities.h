#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace palvine {

// What this build may offer at sign-in and for notifications, from the bundle information.
class NativeBuildCapabilities {
public:
    // An empty `googleClientID` is stored as absent.
    NativeBuildCapabilities(bool personalTeam, bool appleSignInEntitled, std::optional<QString> googleClientID);

    // Read afresh from the bundle information on every call; never fails.
    static NativeBuildCapabilities current();
    // The same rules over any source of bundle-information values (absent = key missing).
    static NativeBuildCapabilities reading(const std::function<std::optional<QJsonValue>(const QString&)>& info);

    bool personalTeam() const { return m_personalTeam; }
    bool appleSignInEntitled() const { return m_appleSignInEntitled; }
    const std::optional<QString>& googleClientID() const { return m_googleClientID; }

    bool appleSignIn() const { return m_appleSignInEntitled && !m_personalTeam; }
    bool remoteNotifications() const { return !m_personalTeam; }

private:
    bool m_personalTeam;
    bool m_appleSignInEntitled;
    std::optional<QString> m_googleClientID;
};

} // namespace palvine
