#include "PalvineMac/Shell/WindowVisibilityProbe.h"

#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "Platform/DesktopSessionEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace palvine {

WindowVisibilityProbe::WindowVisibilityProbe(QWidget* anchor, QUuid windowID,
                                             std::shared_ptr<CompanionPlayback> playback, DesktopSessionEvents* session)
    : QObject(anchor), m_anchor(anchor), m_id(windowID), m_playback(std::move(playback)), m_session(session)
{
    // Moving into (or out of) a window shows up as a parent change of the anchor.
    anchor->installEventFilter(this);
    observe();
}

WindowVisibilityProbe::~WindowVisibilityProbe()
{
    stopObserving();
}

DesktopSessionEvents* WindowVisibilityProbe::desktopSession()
{
    static QPointer<DesktopSessionEvents> session;
    if (!session)
        session = new DesktopSessionEvents(QCoreApplication::instance());
    return session;
}

void WindowVisibilityProbe::setBlocked(bool blocked)
{
    m_blocked = blocked;
    updatePlayback();
}

void WindowVisibilityProbe::updatePlayback()
{
    if (!m_playback || m_playback->owner() != m_id)
        return;
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    const bool visible = m_window && m_window->isVisible() && !m_window->isMinimized() && handle && handle->isExposed();
    if (!m_blocked && visible)
        m_playback->resume();
    else
        m_playback->suspend();
}

void WindowVisibilityProbe::suspendIfOwner()
{
    if (m_playback && m_playback->owner() == m_id)
        m_playback->suspend();
}

int WindowVisibilityProbe::observations() const
{
    return (m_window ? 1 : 0) + int(m_sessionTokens.size());
}

void WindowVisibilityProbe::observe()
{
    stopObserving();
    if (!m_anchor || !m_anchor->window())
        return;
    m_window = m_anchor->window();
    m_window->installEventFilter(this);
    watchHandle();
    if (m_session) {
        for (const auto signal : {&DesktopSessionEvents::willSleep, &DesktopSessionEvents::screenLocked})
            m_sessionTokens.append(
                connect(m_session, signal, this, [this] { later(&WindowVisibilityProbe::suspendIfOwner); }));
        for (const auto signal : {&DesktopSessionEvents::didWake, &DesktopSessionEvents::screenUnlocked})
            m_sessionTokens.append(
                connect(m_session, signal, this, [this] { later(&WindowVisibilityProbe::updatePlayback); }));
    }
    updatePlayback();
}

void WindowVisibilityProbe::watchHandle()
{
    // Exposure (covered, uncovered) is told to the platform window only.
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (m_handle)
        m_handle->installEventFilter(this);
}

void WindowVisibilityProbe::stopObserving()
{
    if (m_window && m_window != m_anchor)
        m_window->removeEventFilter(this);
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = nullptr;
    m_window = nullptr;
    ++m_generation;
    for (const QMetaObject::Connection& token : std::as_const(m_sessionTokens))
        disconnect(token);
    m_sessionTokens.clear();
}

void WindowVisibilityProbe::later(void (WindowVisibilityProbe::*step)())
{
    // Each notice is handled on its own turn of the event loop, and not at all once the probe is gone
    // or has stopped observing the window it came from.
    QTimer::singleShot(0, this, [this, step, generation = m_generation] {
        if (generation == m_generation)
            (this->*step)();
    });
}

bool WindowVisibilityProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_anchor && event->type() == QEvent::ParentChange && m_anchor->window() != m_window) {
        observe();
        return false;
    }
    if (m_handle && watched == m_handle) {
        if (event->type() == QEvent::Expose)
            later(&WindowVisibilityProbe::updatePlayback);
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        watchHandle();
        later(&WindowVisibilityProbe::updatePlayback);
        break;
    case QEvent::WindowStateChange:
    case QEvent::Hide:
        later(&WindowVisibilityProbe::updatePlayback);
        break;
    case QEvent::Close:
        if (event->isAccepted() && m_playback && m_playback->owner() == m_id)
            m_playback->releaseOwner();
        stopObserving();
        break;
    default:
        break;
    }
    return false;
}

} // namespace palvine
