#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace palvine {

class NativeButton;
class NativeChatControlState;

// The chat state's notice as a short frosted strip: a memory just saved (in the thread), a reply
// just pinned with its undo, or the pin limit with a way to review the pins (above the composer).
// An upward swipe of more than 20 points puts it away.
class NativeChatBNotice : public QWidget {
    Q_OBJECT
public:
    static constexpr double swipeAway = 20;

    NativeChatBNotice(NativeChatControlState* state, QString name, QList<ChatMessage> messages, bool aboveComposer,
                      QWidget* parent = nullptr);

    // The strip's one button, when it shows one.
    NativeButton* action() const { return m_action; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    QPointer<NativeChatControlState> m_state;
    QString m_name;
    QList<ChatMessage> m_messages;
    bool m_aboveComposer;
    QHBoxLayout* m_row;
    NativeButton* m_action = nullptr;
    QPointF m_pressAt;
};

} // namespace palvine
