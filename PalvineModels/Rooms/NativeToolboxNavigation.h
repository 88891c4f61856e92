#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The toolbox window's path: the wall of tools, then the pages opened from it, the last one shown.
struct NativeToolboxNavigation {
    QStringList path;

    static NativeToolboxNavigation wall() { return {}; }
    static NativeToolboxNavigation notebook();
    // The wall with `identifier` shown; the wall itself for an unknown identifier.
    static NativeToolboxNavigation tool(const QString& identifier);

    // Pushes a known tool ("gym" opens "workout") unless it is already on top.
    void show(const QString& identifier);
    void back();
    std::optional<QString> page() const;
    std::optional<QString> previousPage() const;

    // The 27 tool identifiers the toolbox knows.
    static const QSet<QString>& tools();

    bool operator==(const NativeToolboxNavigation&) const = default;
};

// The groups of tools on the toolbox wall.
class NativeToolboxCatalog {
public:
    NativeToolboxCatalog() = delete;

    struct Group {
        QString id;
        QStringList tools;

        bool operator==(const Group&) const = default;
    };

    static QList<Group> groups(bool memorial);
};

} // namespace palvine
