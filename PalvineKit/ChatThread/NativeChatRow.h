#pragma once

#include <QWidget>

namespace palvine {

class NativeChatBubble;

// One message row: the user's bubble at the trailing edge, the companion's after its avatar at the
// leading edge, never closer than 48 points to the far edge; the avatar sits level with the bubble's
// bottom. The row owns `avatar` (ignored for the user's row) and `content`.
class NativeChatRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int farGap = 48;
    static constexpr int spacing = 8;

    NativeChatRow(bool mine, QWidget* avatar, QWidget* content, QWidget* parent = nullptr);

    bool mine() const { return m_mine; }
    NativeChatBubble* bubble() const { return m_bubble; }

private:
    bool m_mine;
    NativeChatBubble* m_bubble;
};

} // namespace palvine
