#include "PalvineMac/Chat/SpaceConversationRules.h"

#include "PalvineMac/MainWindow/MacWindowContext.h"

#include <QPointer>

namespace palvine::SpaceConversationRules {

std::optional<QString> feedbackTargetID(const QList<ChatMessage>& messages, const QString& search, bool sending)
{
    if (!search.isEmpty() || sending)
        return std::nullopt;
    qsizetype first = 0;
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages.at(i).role == QLatin1String("user")) {
            first = i + 1;
            break;
        }
    }
    for (qsizetype i = messages.size() - 1; i >= first; --i) {
        if (messages.at(i).isRateable())
            return messages.at(i).id;
    }
    return std::nullopt;
}

std::optional<QString> roomPage(const QString& action)
{
    static const QList<QPair<QString, QString>> pages = {
        {QStringLiteral("play"), QStringLiteral("games")},      {QStringLiteral("focus"), QStringLiteral("focus")},
        {QStringLiteral("breathe"), QStringLiteral("breathe")}, {QStringLiteral("workout"), QStringLiteral("gym")},
        {QStringLiteral("photo"), QStringLiteral("creations")},
    };
    for (const auto& [name, page] : pages) {
        if (name == action)
            return page;
    }
    return std::nullopt;
}

std::function<void()> replyAction(const QString& tool, MacWindowContext& context)
{
    const QPointer<MacWindowContext> window(&context);
    if (tool == QLatin1String("remember")) {
        return [window] {
            if (window)
                window->setDestination(MacWindowContext::Destination::memories);
        };
    }
    if (const std::optional<QString> page = roomPage(tool)) {
        return [window, page] {
            if (window)
                window->setRoomPage(page);
        };
    }
    return {};
}

} // namespace palvine::SpaceConversationRules
