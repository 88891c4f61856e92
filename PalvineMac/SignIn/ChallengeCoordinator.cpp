#include "PalvineMac/SignIn/ChallengeCoordinator.h"

#include <algorithm>

namespace palvine {

namespace {

// The result becomes a request header: only visible ASCII may pass.
bool visibleASCII(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x21 && c.unicode() <= 0x7e; });
}

} // namespace

ChallengeCoordinator::ChallengeCoordinator(QUrl url, std::function<void(const QString&)> verified)
    : m_url(std::move(url)), m_verified(std::move(verified))
{
}

bool ChallengeCoordinator::sameOrigin(const QUrl& address) const
{
    return address.scheme() == m_url.scheme() && address.host(QUrl::FullyEncoded) == m_url.host(QUrl::FullyEncoded) &&
           address.port() == m_url.port();
}

bool ChallengeCoordinator::receive(const QJsonValue& body, Frame frame, const std::optional<QUrl>& frameAddress)
{
    if (m_completed || frame != Frame::main)
        return false;
    if (!frameAddress || frameAddress->isEmpty() || !sameOrigin(*frameAddress))
        return false;
    if (!body.isString())
        return false;
    const QString text = body.toString();
    if (text.isEmpty() || text.toUtf8().size() > maximumBytes || !visibleASCII(text))
        return false;
    m_completed = true;
    if (m_verified)
        m_verified(text);
    return true;
}

bool ChallengeCoordinator::allowsNavigation(std::optional<Frame> target, const std::optional<QUrl>& address) const
{
    if (target == Frame::embedded)
        return true;
    return address && !address->isEmpty() && sameOrigin(*address) &&
           address->path(QUrl::FullyEncoded) == m_url.path(QUrl::FullyEncoded);
}

} // namespace palvine
