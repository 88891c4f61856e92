#include "PalvineKit/ChatCards/NativeChatCallLines.h"
#include "PalvineKit/ChatThread/NativeChatLayouts.h"

#include "PalvineKit/ChatCards/NativeChatControlState.h"
#include "PalvineKit/ChatThread/NativeChatRow.h"
#include "PalvineKit/ChatThread/NativeChatTimeChip.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QVBoxLayout>

namespace palvine {

namespace {
constexpr int rowSpacing = 4;
} // namespace

NativeChatCallLines::NativeChatCallLines(NativeChatControlState* state, QString name, Avatar avatar,
                                         std::optional<QString> afterMessageID, QWidget* parent)
    : QWidget(parent), m_state(state), m_name(std::move(name)), m_avatar(std::move(avatar)),
      m_after(std::move(afterMessageID)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chat.callLines"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(rowSpacing);
    if (m_state)
        connect(m_state, &NativeChatControlState::changed, this, &NativeChatCallLines::rebuild);
    rebuild();
}

void NativeChatCallLines::rebuild()
{
    clearLayout(m_column);
    if (!m_state)
        return;
    const QString locale = ViewEnvironment::values(this).locale;
    for (const NativeChatCall& call : m_state->calls()) {
        if (call.afterMessageID() != m_after)
            continue;
        auto* chip = new NativeChatTimeChip(NativeCopy::format(
            QStringLiteral("chatb.call"),
            {{QStringLiteral("name"), m_name}, {QStringLiteral("duration"), call.duration()}}, locale));
        chip->setObjectName(QStringLiteral("chat.callChip"));
        m_column->addWidget(chip);
        if (call.followUp()) {
            auto* words = new NativeText(*call.followUp(), NativeTypography(NativeTextRole::body, true, 14));
            words->setObjectName(QStringLiteral("chat.call.followUp"));
            words->setWraps(true);
            words->setSelectable(true);
            m_column->addWidget(new NativeChatRow(false, m_avatar ? m_avatar() : nullptr, words));
        }
    }
    setVisible(m_column->count() > 0);
}

} // namespace palvine
