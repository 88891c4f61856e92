#include "PalvineMac/MainWindow/MacRouting.h"

#include "PalvineModels/Notebook/NativeNoteRoute.h"
#include "PalvineModels/Rooms/NativeToolboxNavigation.h"

#include <QUrl>

namespace palvine {

MacRouting::ToolPlace MacRouting::toolPlace(const QString& word, bool hasSelection)
{
    if (!hasSelection)
        return ToolPlace::dropped;
    return NativeToolboxNavigation::tools().contains(word) ? ToolPlace::toolbox : ToolPlace::mainWindow;
}

const QStringList& MacRouting::macTools()
{
    static const QStringList tools{QStringLiteral("timer"),   QStringLiteral("stopwatch"), QStringLiteral("breathe"),
                                   QStringLiteral("workout"), QStringLiteral("clock"),     QStringLiteral("weather")};
    return tools;
}

MacRouting::DetachKind MacRouting::detachKind(const QString& word, bool hasSelection)
{
    if (!hasSelection)
        return DetachKind::none;
    if (macTools().contains(word))
        return DetachKind::toolWindow;
    if (word == QLatin1String("focus"))
        return DetachKind::focusWindow;
    return DetachKind::page;
}

QSize MacRouting::pageWindowSize(const QString& word)
{
    return word == QLatin1String("trip") ? QSize(940, 820) : QSize(620, 700);
}

MacRouting::Target MacRouting::readTarget(const std::optional<JSONValue>& target)
{
    Target result;
    if (!target)
        return result;
    const JSONValue& value = *target;
    const QString type = value[QStringLiteral("type")].string();
    if (type == QLatin1String("create"))
        result.kind = Target::Kind::create;
    else if (type == QLatin1String("companion"))
        result.kind = Target::Kind::companion;
    else
        result.kind = Target::Kind::other;
    result.petID = value[QStringLiteral("pet_id")].string();
    result.playbook = value[QStringLiteral("playbook")].string();
    result.learnable = value[QStringLiteral("learnable")].kind() == JSONValue::Kind::boolean &&
                       value[QStringLiteral("learnable")].boolean();
    return result;
}

MacRouting::PlaybookAction MacRouting::playbookAction(const QString& playbook, bool learnable)
{
    using Kind = PlaybookAction::Kind;
    if (playbook == QLatin1String("skills") && learnable)
        return {Kind::learnableSkills, playbook};
    if (playbook == QLatin1String("chat"))
        return {Kind::chat, playbook};
    static const QStringList roomPages{QStringLiteral("skills"), QStringLiteral("wardrobe"), QStringLiteral("focus"),
                                       QStringLiteral("rooms")};
    if (roomPages.contains(playbook))
        return {Kind::roomPage, playbook};
    static const QStringList roomTools{QStringLiteral("moments"), QStringLiteral("photo"), QStringLiteral("voice"),
                                       QStringLiteral("profile")};
    if (roomTools.contains(playbook))
        return {Kind::roomTool, playbook};
    return {};
}

MacRouting::OpenedURL MacRouting::classifyOpenedURL(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("palvine") || !url.userInfo().isEmpty() || url.port() != -1)
        return OpenedURL::refused;
    if (NativeNoteRoute::fromURL(url))
        return OpenedURL::noteLink;
    const QString host = url.host();
    if (host == QLatin1String("open") && (url.path().isEmpty() || url.path() == QLatin1String("/")))
        return OpenedURL::open;
    if (host == QLatin1String("companion") && url.path().size() > 1)
        return OpenedURL::companionLink;
    return OpenedURL::refused;
}

} // namespace palvine
