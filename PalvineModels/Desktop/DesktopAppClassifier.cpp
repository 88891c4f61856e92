#include "PalvineModels/Desktop/DesktopAppClassifier.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace palvine {

namespace {

using Category = DesktopAppCategory;

struct Entry {
    Category category;
    const char* identifier;
};

// Built once on first use (a function-local static, so concurrent first calls are safe).
const QHash<QString, Category>& table()
{
    static const QHash<QString, Category> identifiers = [] {
        static const Entry entries[] = {
            {Category::code, "com.apple.dt.xcode"},
            {Category::code, "com.microsoft.vscode"},
            {Category::code, "com.jetbrains.intellij"},
            {Category::code, "dev.zed.zed"},
            {Category::code, "com.todesktop.230313mzl4w4u92"},
            {Category::code, "com.apple.terminal"},
            {Category::code, "com.googlecode.iterm2"},
            {Category::chat, "com.tinyspeck.slackmacgap"},
            {Category::chat, "com.apple.mobileSMS"},
            {Category::chat, "com.tencent.xinWeChat"},
            {Category::chat, "com.hnc.Discord"},
            {Category::chat, "org.whispersystems.signal-desktop"},
            {Category::meeting, "us.zoom.xos"},
            {Category::meeting, "com.microsoft.teams"},
            {Category::meeting, "com.microsoft.teams2"},
            {Category::meeting, "com.cisco.webexmeetingsapp"},
            {Category::docs, "com.apple.iWork.Pages"},
            {Category::docs, "com.microsoft.Word"},
            {Category::docs, "com.apple.Notes"},
            {Category::docs, "notion.id"},
            {Category::browser, "com.apple.Safari"},
            {Category::browser, "com.google.Chrome"},
            {Category::browser, "org.mozilla.firefox"},
            {Category::browser, "com.microsoft.edgemac"},
            {Category::browser, "company.thebrowser.Browser"},
            {Category::media, "com.apple.Music"},
            {Category::media, "com.spotify.client"},
            {Category::media, "org.videolan.vlc"},
            // This desktop's desktop file ids: distribution packages and Flatpak ids.
            {Category::code, "code.desktop"},
            {Category::code, "code-oss.desktop"},
            {Category::code, "com.visualstudio.code.desktop"},
            {Category::code, "dev.zed.zed.desktop"},
            {Category::code, "jetbrains-idea.desktop"},
            {Category::code, "com.jetbrains.intellij-idea-community.desktop"},
            {Category::code, "org.gnome.terminal.desktop"},
            {Category::code, "org.gnome.console.desktop"},
            {Category::code, "org.kde.konsole.desktop"},
            {Category::code, "org.kde.kate.desktop"},
            {Category::code, "xterm.desktop"},
            {Category::chat, "slack.desktop"},
            {Category::chat, "com.slack.slack.desktop"},
            {Category::chat, "discord.desktop"},
            {Category::chat, "com.discordapp.discord.desktop"},
            {Category::chat, "signal-desktop.desktop"},
            {Category::chat, "org.signal.signal.desktop"},
            {Category::chat, "org.telegram.desktop.desktop"},
            {Category::chat, "im.riot.riot.desktop"},
            {Category::meeting, "zoom.desktop"},
            {Category::meeting, "us.zoom.zoom.desktop"},
            {Category::meeting, "teams-for-linux.desktop"},
            {Category::meeting, "com.github.ismaelmartinez.teams_for_linux.desktop"},
            {Category::docs, "libreoffice-writer.desktop"},
            {Category::docs, "org.libreoffice.libreoffice.writer.desktop"},
            {Category::docs, "org.gnome.texteditor.desktop"},
            {Category::docs, "md.obsidian.obsidian.desktop"},
            {Category::browser, "firefox.desktop"},
            {Category::browser, "firefox-esr.desktop"},
            {Category::browser, "org.mozilla.firefox.desktop"},
            {Category::browser, "google-chrome.desktop"},
            {Category::browser, "com.google.chrome.desktop"},
            {Category::browser, "chromium.desktop"},
            {Category::browser, "org.chromium.chromium.desktop"},
            {Category::browser, "microsoft-edge.desktop"},
            {Category::browser, "org.gnome.epiphany.desktop"},
            {Category::browser, "brave-browser.desktop"},
            {Category::media, "spotify.desktop"},
            {Category::media, "com.spotify.client.desktop"},
            {Category::media, "vlc.desktop"},
            {Category::media, "org.videolan.vlc.desktop"},
            {Category::media, "mpv.desktop"},
            {Category::media, "io.mpv.mpv.desktop"},
            {Category::media, "rhythmbox.desktop"},
            {Category::media, "org.gnome.rhythmbox3.desktop"},
            {Category::media, "org.gnome.totem.desktop"},
        };
        QHash<QString, Category> hash;
        for (const Entry& entry : entries)
            hash.insert(QString::fromLatin1(entry.identifier).toLower(), entry.category);
        return hash;
    }();
    return identifiers;
}

const std::pair<const char*, Category> platformCategories[] = {
    {"public.app-category.developer-tools", Category::code}, {"public.app-category.social-networking", Category::chat},
    {"public.app-category.productivity", Category::docs},    {"public.app-category.business", Category::docs},
    {"public.app-category.music", Category::media},          {"public.app-category.video", Category::media},
    {"public.app-category.entertainment", Category::media},
};

// Freedesktop categories, tested in this order against every entry of the list.
const std::pair<const char*, Category> desktopEntryCategories[] = {
    {"Development", Category::code}, {"TerminalEmulator", Category::code},
    {"IDE", Category::code},         {"InstantMessaging", Category::chat},
    {"Chat", Category::chat},        {"WebBrowser", Category::browser},
    {"Office", Category::docs},      {"WordProcessor", Category::docs},
    {"AudioVideo", Category::media}, {"Audio", Category::media},
    {"Video", Category::media},      {"Player", Category::media},
};

std::optional<Category> lookUp(const std::optional<QString>& bundleID)
{
    if (!bundleID)
        return std::nullopt;
    const auto found = table().constFind(bundleID->toLower());
    if (found == table().constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

DesktopAppCategory DesktopAppClassifier::category(const std::optional<QString>& bundleID,
                                                  const std::optional<QString>& applicationCategory)
{
    if (const std::optional<Category> known = lookUp(bundleID))
        return *known;
    if (!applicationCategory)
        return Category::other;
    for (const auto& [value, category] : platformCategories) {
        if (*applicationCategory == QLatin1String(value))
            return category;
    }
    // A desktop entry's "Categories" value: names separated by semicolons, matched exactly.
    const QStringList names = applicationCategory->split(u';', Qt::SkipEmptyParts);
    for (const auto& [value, category] : desktopEntryCategories) {
        if (names.contains(QLatin1String(value)))
            return category;
    }
    return Category::other;
}

bool DesktopAppClassifier::isMeetingApp(const std::optional<QString>& bundleID)
{
    return lookUp(bundleID) == Category::meeting;
}

} // namespace palvine
