#include "PalvineMac/Shell/MacWindowRouter.h"

#include "PalvineMac/MainWindow/MacWindowContext.h"

#include <QApplication>
#include <QThread>
#include <QVariant>
#include <QWidget>

namespace palvine {

namespace {
constexpr const char* identifierProperty = "palvineWindowIdentifier";
} // namespace

MacWindowRouter& MacWindowRouter::shared()
{
    static MacWindowRouter router;
    return router;
}

void MacWindowRouter::markMainWindow(QWidget* window)
{
    if (window)
        window->setProperty(identifierProperty, mainWindowIdentifier);
}

QString MacWindowRouter::identifier(const QWidget* window)
{
    return window ? window->property(identifierProperty).toString() : QString();
}

void MacWindowRouter::prune()
{
    m_contexts.removeIf([](const Entry& entry) { return entry.window.isNull() || entry.context.isNull(); });
}

MacWindowContext* MacWindowRouter::context(QWidget* window) const
{
    for (const Entry& entry : m_contexts) {
        if (entry.window && entry.window == window)
            return entry.context;
    }
    return nullptr;
}

MacWindowContext* MacWindowRouter::focusedContext() const
{
    return context(QApplication::activeWindow());
}

void MacWindowRouter::registerMainWindow(QWidget* window, MacWindowContext& context)
{
    prune();
    context.setWindow(window);
    m_contexts.removeIf([window](const Entry& entry) { return entry.window == window; });
    m_contexts.append({window, &context});
    if (!m_pendingRoute)
        return;
    const QString route = *m_pendingRoute;
    m_pendingRoute.reset();
    applyRoute(route, context);
}

void MacWindowRouter::applyRoute(const QString& route, MacWindowContext& context)
{
    context.setDestination(MacWindowContext::Destination::companions);
    if (route != conversationRoute && route != momentConversationRoute) {
        context.setRoomPage(route);
        return;
    }
    // No companion wall session travels with a route here, so a moment conversation opens plain.
    context.setMomentConversation(std::nullopt);
    context.setMomentConversationPetID(std::nullopt);
    context.setInspectorTab(MacWindowContext::InspectorTab::conversation);
    context.setInspectorVisible(true);
}

QWidget* MacWindowRouter::openMainWindow(const std::optional<QString>& route, MacWindowContext* from,
                                         const QList<QWidget*>& windows, const std::function<void()>& open)
{
    Q_ASSERT(QThread::currentThread() == QApplication::instance()->thread());
    prune();
    QWidget* target = nullptr;
    if (from && from->window() && windows.contains(from->window()))
        target = from->window();
    for (QWidget* window : windows) {
        if (!target && context(window) && window->isActiveWindow())
            target = window;
    }
    for (QWidget* window : windows) {
        if (!target && context(window))
            target = window;
    }
    for (QWidget* window : windows) {
        if (!target && identifier(window) == mainWindowIdentifier)
            target = window;
    }

    if (!target) {
        m_pendingRoute = route;
        if (open)
            open();
        return nullptr;
    }
    if (route) {
        MacWindowContext* targetContext = context(target);
        if (!targetContext && from && from->window() == target)
            targetContext = from;
        if (targetContext)
            applyRoute(*route, *targetContext);
    }
    if (target->isMinimized())
        target->showNormal();
    target->show();
    target->raise();
    target->activateWindow();
    return target;
}

} // namespace palvine
