#include "PalvineModels/Rooms/NativeToolboxNavigation.h"

namespace palvine {

const QSet<QString>& NativeToolboxNavigation::tools()
{
    static const QSet<QString> identifiers{
        "focus",         "timer",
        "stopwatch",     "clock",
        "time",          "water",
        "breathe",       "workout",
        "weather",       "notebook",
        "reminders",     "remember",
        "skills",        "radio",
        "games",         "songs",
        "gym",           "game:rps",
        "news",          "newsEarlier",
        "game:four_row", "game:memory_match",
        "game:balloon",  "game:ducklings",
        "game:pillows",  "props",
        "goodnight",
    };
    return identifiers;
}

NativeToolboxNavigation NativeToolboxNavigation::notebook()
{
    return tool(QStringLiteral("notebook"));
}

NativeToolboxNavigation NativeToolboxNavigation::tool(const QString& identifier)
{
    NativeToolboxNavigation navigation = wall();
    navigation.show(identifier);
    return navigation;
}

void NativeToolboxNavigation::show(const QString& identifier)
{
    const QString page = identifier == QLatin1String("gym") ? QStringLiteral("workout") : identifier;
    if (!tools().contains(page))
        return;
    if (!path.isEmpty() && path.last() == page)
        return;
    path.append(page);
}

void NativeToolboxNavigation::back()
{
    if (!path.isEmpty())
        path.removeLast();
}

std::optional<QString> NativeToolboxNavigation::page() const
{
    if (path.isEmpty())
        return std::nullopt;
    return path.last();
}

std::optional<QString> NativeToolboxNavigation::previousPage() const
{
    if (path.size() < 2)
        return std::nullopt;
    return path.at(path.size() - 2);
}

QList<NativeToolboxCatalog::Group> NativeToolboxCatalog::groups(bool memorial)
{
    if (memorial) {
        return {
            {"time", {"focus", "timer", "stopwatch", "clock"}},
            {"bodyNote", {"water", "breathe", "goodnight", "notebook"}},
            {"together", {"radio", "reminders", "remember", "weather"}},
        };
    }
    return {
        {"time", {"focus", "timer", "stopwatch", "clock"}},
        {"body", {"water", "breathe", "workout", "goodnight"}},
        {"notes", {"notebook", "reminders", "remember", "weather"}},
        {"together", {"radio", "games", "songs", "props"}},
    };
}

} // namespace palvine
