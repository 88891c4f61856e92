#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QMenu;

namespace palvine {

class NativeButton;
class NativeChatControlState;

// The options menu beside the composer: how long replies should be, and the companion's memories.
// Absent unless the chat state has a service that offers reply lengths.
class NativeChatLengthMenu : public QWidget {
    Q_OBJECT
public:
    NativeChatLengthMenu(NativeChatControlState* state, QString name, QWidget* parent = nullptr);

    NativeButton* button() const { return m_button; }
    // The menu as it is now; the button pops it up.
    QMenu* menu();

private:
    void follow();

    QPointer<NativeChatControlState> m_state;
    QString m_name;
    NativeButton* m_button;
    QMenu* m_menu;
};

} // namespace palvine
