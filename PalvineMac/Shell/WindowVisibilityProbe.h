#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace palvine {

class CompanionPlayback;
class DesktopSessionEvents;

// Keeps the companion from playing in a window nobody can see: it watches the window that holds
// `anchor` (minimised, hidden, closed) and the desktop session (sleep, lock), and suspends or resumes
// the playback only while this window (`windowID`) owns it. Closing the window gives up ownership.
class WindowVisibilityProbe : public QObject {
    Q_OBJECT
public:
    WindowVisibilityProbe(QWidget* anchor, QUuid windowID, std::shared_ptr<CompanionPlayback> playback,
                          DesktopSessionEvents* session = nullptr);
    ~WindowVisibilityProbe() override;

    // The window must not play even when visible.
    void setBlocked(bool blocked);
    bool blocked() const { return m_blocked; }
    // Resumes when the window may play, else suspends; both only for the owner.
    void updatePlayback();
    // The number of sources observed now: the window's events and the session's signals.
    int observations() const;
    // The desktop session's events, one for the application.
    static DesktopSessionEvents* desktopSession();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe();
    void stopObserving();
    void watchHandle();
    void suspendIfOwner();
    void later(void (WindowVisibilityProbe::*step)());

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    QUuid m_id;
    std::shared_ptr<CompanionPlayback> m_playback;
    QPointer<DesktopSessionEvents> m_session;
    QList<QMetaObject::Connection> m_sessionTokens;
    bool m_blocked = false;
    int m_generation = 0;
};

} // namespace palvine
