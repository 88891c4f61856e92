#pragma once

#include "PalvineModels/Rooms/NativeToolboxNavigation.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

// A floating window of the toolbox family: the toolbox itself, a page or a tool pulled out of it.
class MacToolWindowHost : public QWidget {
    Q_OBJECT
public:
    MacToolWindowHost(QString key, const QString& title, QSize initialSize, QSize minimumSize, bool floating);
    const QString& key() const { return m_key; }
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Shows the window next to `anchor` (a screen rectangle) when one is given, keeping its size.
    void showAt(const std::optional<QRect>& anchor);
    // Makes the window a child of `parent` above it, or frees it.
    void attachTo(QWidget* parent);

private:
    QString m_key;
    QWidget* m_content = nullptr;
};

// The application's one toolbox window, the page windows and the tool windows, and the toolbox's page path.
class MacToolWindows : public QObject {
    Q_OBJECT
public:
    explicit MacToolWindows(QObject* parent = nullptr);
    ~MacToolWindows() override;

    const NativeToolboxNavigation& navigation() const { return m_navigation; }
    void setNavigation(NativeToolboxNavigation navigation);
    void showOnNavigation(const QString& word);
    void back();

    MacToolWindowHost* toolbox() const { return m_toolbox; }
    const std::optional<QUuid>& toolboxOwner() const { return m_toolboxOwner; }
    // The toolbar control the windows open next to.
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }
    std::optional<QRect> anchorRect() const;

    // Shows the toolbox for `owner`, rebuilding its content only when the owner changes.
    void showToolbox(const std::optional<QUuid>& owner, QWidget* window, const std::function<QWidget*()>& content);
    void hideToolbox();
    // Closes everything when `owner` is none or owns the toolbox.
    void closeToolbox(const std::optional<QUuid>& owner);
    // Closes every page and tool window and returns the toolbox to its wall.
    void closeAll();

    MacToolWindowHost* openPage(const QString& word, const QString& title, const std::function<QWidget*()>& content);
    void closePage(const QString& word);
    MacToolWindowHost* openTool(const QString& tool, const std::function<QWidget*()>& content);
    const QHash<QString, QPointer<MacToolWindowHost>>& pages() const { return m_pages; }
    const QHash<QString, QPointer<MacToolWindowHost>>& tools() const { return m_tools; }

    // The first show's size: 760 by 720 within the screen's visible frame less 32.
    static QSize toolboxSize(QSize visibleFrame);

signals:
    void changed();

private:
    NativeToolboxNavigation m_navigation;
    QPointer<MacToolWindowHost> m_toolbox;
    std::optional<QUuid> m_toolboxOwner;
    QPointer<QWidget> m_anchor;
    QHash<QString, QPointer<MacToolWindowHost>> m_pages;
    QHash<QString, QPointer<MacToolWindowHost>> m_tools;
};

} // namespace palvine
