#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace palvine {

class MacWindowContext;

// Finds "the" main window for commands, the tray panel and auxiliary windows, brings it forward and
// shows a route in it; with no main window open it opens one and keeps the route until that window
// registers. One per process; neither windows nor contexts are kept alive by it.
class MacWindowRouter {
public:
    static inline const QString mainWindowIdentifier = QStringLiteral("palvine-main");
    static inline const QString conversationRoute = QStringLiteral("conversation");
    static inline const QString momentConversationRoute = QStringLiteral("momentConversation");

    static MacWindowRouter& shared();

    // Marks a window as a main window; the identifier stays with the window.
    static void markMainWindow(QWidget* window);
    static QString identifier(const QWidget* window);

    void registerMainWindow(QWidget* window, MacWindowContext& context);
    static void applyRoute(const QString& route, MacWindowContext& context);
    // Brings the chosen main window forward (restored when minimised) and answers it; answers null
    // when `open` was called instead.
    QWidget* openMainWindow(const std::optional<QString>& route, MacWindowContext* from, const QList<QWidget*>& windows,
                            const std::function<void()>& open);

    MacWindowContext* context(QWidget* window) const;
    // The context of the main window that has focus, which the menu commands act on; none when focus
    // is elsewhere.
    MacWindowContext* focusedContext() const;
    const std::optional<QString>& pendingRoute() const { return m_pendingRoute; }

private:
    struct Entry {
        QPointer<QWidget> window;
        QPointer<MacWindowContext> context;
    };
    void prune();

    QList<Entry> m_contexts;
    std::optional<QString> m_pendingRoute;
};

} // namespace palvine
