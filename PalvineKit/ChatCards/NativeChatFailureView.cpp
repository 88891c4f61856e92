#include "PalvineKit/ChatCards/NativeChatFailureView.h"

#include "PalvineKit/ChatCards/NativeChatSymbol.h"
#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ChatThread/NativeChatBubbleText.h"
#include "PalvineKit/ChatThread/NativeChatRow.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace palvine {

namespace {
constexpr int lineSpacing = 4;
constexpr double symbolSize = 13;
} // namespace

NativeChatFailureView::NativeChatFailureView(const NativeFailedChatTurn& turn, bool busy, Retry retry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chat.failure"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(lineSpacing);
    column->addWidget(new NativeChatRow(true, nullptr, new NativeChatBubbleText(turn.text, true)));

    const auto muted = [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); };
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(lineSpacing);
    line->addStretch(1);
    line->addWidget(new NativeChatSymbol(QStringLiteral("exclamationmark.circle"), symbolSize,
                                         &NativeCreationStyle::mutedInk, this));
    auto* note = new NativeText(turn.failure.note(), NativeTypography(NativeTextRole::footnote, false, 12), this);
    note->setObjectName(QStringLiteral("chat.failure.note"));
    note->setForeground(muted);
    note->setWraps(true);
    note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(note, 0);
    if (turn.failure.kind() == NativeChatFailure::Case::unsent) {
        auto* dot = new NativeText(QStringLiteral("·"), NativeTypography(NativeTextRole::footnote, false, 12), this);
        dot->setForeground(muted);
        line->addWidget(dot);
        m_retry = new NativeButton(
            NativeCopy::text(QStringLiteral("native.retry"), ViewEnvironment::values(this).locale), this);
        m_retry->setObjectName(QStringLiteral("chat.failure.retry"));
        m_retry->setStyle(NativeChatTextButtonStyle{NativeTextRole::footnote, QFont::DemiBold, {}, 0});
        m_retry->setEnabled(!busy);
        connect(m_retry, &NativeButton::clicked, this, [retry] {
            if (retry)
                retry();
        });
        line->addWidget(m_retry);
    }
    column->addLayout(line);
}

} // namespace palvine
