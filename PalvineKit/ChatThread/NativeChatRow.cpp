#include "PalvineKit/ChatThread/NativeChatRow.h"

#include "PalvineKit/ChatThread/NativeChatBubble.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace palvine {

NativeChatRow::NativeChatRow(bool mine, QWidget* avatar, QWidget* content, QWidget* parent)
    : QWidget(parent), m_mine(mine), m_bubble(new NativeChatBubble(mine, true, this))
{
    setObjectName(mine ? QStringLiteral("chat.row.mine") : QStringLiteral("chat.row.companion"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    if (mine) {
        row->addItem(new QSpacerItem(farGap, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
        delete avatar;
    } else if (avatar) {
        row->addWidget(avatar, 0, Qt::AlignBottom);
    }
    if (content)
        m_bubble->contentLayout()->addWidget(content);
    row->addWidget(m_bubble, 0, Qt::AlignBottom);
    if (!mine) {
        row->addItem(new QSpacerItem(farGap, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    }
}

} // namespace palvine
