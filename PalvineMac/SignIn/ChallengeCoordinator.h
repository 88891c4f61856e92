#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace palvine {

// The rules around the sign-in challenge page: which navigations stay on the page and which
// message from it counts as the verification result, reported once.
class ChallengeCoordinator {
public:
    ChallengeCoordinator(QUrl url, std::function<void(const QString&)> verified);

    // The frame a message or navigation concerns; absent when there is no target frame (a new window).
    enum class Frame { main, embedded };

    static constexpr const char* channelName = "palvineChallenge";
    static constexpr qsizetype maximumBytes = 8192;

    // Same scheme, host and port as the challenge address, compared exactly.
    bool sameOrigin(const QUrl& address) const;
    // Handles one message posted to the channel; true when it was taken as the result.
    bool receive(const QJsonValue& body, Frame frame, const std::optional<QUrl>& frameAddress);
    // Whether a navigation may go ahead.
    bool allowsNavigation(std::optional<Frame> target, const std::optional<QUrl>& address) const;

    bool completed() const { return m_completed; }
    const QUrl& url() const { return m_url; }

private:
    QUrl m_url;
    std::function<void(const QString&)> m_verified;
    bool m_completed = false;
};

} // namespace palvine
