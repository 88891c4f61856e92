#pragma once

#include <QWidget>

class QVBoxLayout;

namespace palvine {

// A bubble behind its content: padded 13 points at the sides and 10 at the ends, the text colour
// white on the user's bubble and ink on the companion's.
class NativeChatBubble : public QWidget {
    Q_OBJECT
public:
    NativeChatBubble(bool mine, bool tail, QWidget* parent = nullptr);

    bool mine() const { return m_mine; }
    bool tail() const { return m_tail; }
    void setTail(bool tail);
    // The bubble's items, stacked with `spacing` between them.
    QVBoxLayout* contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyForeground();

    bool m_mine;
    bool m_tail;
    QVBoxLayout* m_layout;
};

} // namespace palvine
