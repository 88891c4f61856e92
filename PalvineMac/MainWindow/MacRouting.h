#pragma once

#include "PalvineModels/JSONValue.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace palvine {

// Where the main window sends tool words, navigation targets and opened addresses.
struct MacRouting {
    MacRouting() = delete;

    enum class ToolPlace { dropped, toolbox, mainWindow };
    // Toolbox words open in the toolbox; every other word goes to a main window; nothing without a companion.
    static ToolPlace toolPlace(const QString& word, bool hasSelection);

    // The tools that live in windows of their own when pulled out of the toolbox.
    static const QStringList& macTools();
    enum class DetachKind { none, toolWindow, focusWindow, page };
    static DetachKind detachKind(const QString& word, bool hasSelection);
    static QSize pageWindowSize(const QString& word);
    static QString pageWindowKey(const QString& word) { return QStringLiteral("tool.") + word; }

    struct Target {
        enum class Kind { none, create, companion, other };
        Kind kind = Kind::none;
        QString petID;
        QString playbook;
        // Only the JSON boolean true counts.
        bool learnable = false;
        bool operator==(const Target&) const = default;
    };
    static Target readTarget(const std::optional<JSONValue>& target);

    struct PlaybookAction {
        enum class Kind { nothing, learnableSkills, chat, roomPage, roomTool };
        Kind kind = Kind::nothing;
        QString value;
        bool operator==(const PlaybookAction&) const = default;
    };
    static PlaybookAction playbookAction(const QString& playbook, bool learnable);

    // Any local program can open an address for us: only our own scheme with a host we know passes,
    // checked before anything in a window changes.
    enum class OpenedURL { refused, noteLink, companionLink, open };
    static OpenedURL classifyOpenedURL(const QString& text);
};

} // namespace palvine
