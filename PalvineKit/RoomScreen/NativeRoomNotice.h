#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QWidget>

namespace palvine {

class NativeButton;
class NativeSymbolView;
class NativeText;

// A short notice over the room: an alert symbol, the message and a close button, on the room toast
// (porcelain) or in the chrome capsule. It shows from placement and on every new message, and hides
// itself 8 seconds later (on the shared clock) or when closed.
class NativeRoomNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownSeconds = 8;
    static constexpr double capsuleMinimumHeight = 36;

    NativeRoomNotice(const QString& message, bool porcelain, QWidget* parent = nullptr);

    QString message() const { return m_message; }
    // A different message shows the notice again and restarts its time.
    void setMessage(const QString& message);
    bool shown() const { return m_visible; }

    NativeButton* closeButton() const { return m_close; }
    // The surface the row sits on (the toast or the capsule).
    QWidget* surface() const { return m_surface; }

private:
    void setShown(bool shown);
    void startTimer();
    void applyEnvironment();

    QString m_message;
    bool m_visible = true;
    NativeSymbolView* m_symbol;
    NativeText* m_text;
    NativeButton* m_close;
    QWidget* m_surface;
    TaskHandle m_timer{this};
};

} // namespace palvine
