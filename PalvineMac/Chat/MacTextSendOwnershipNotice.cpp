#include "PalvineMac/Chat/MacTextSendOwnershipNotice.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QVBoxLayout>

namespace palvine {

MacTextSendOwnershipNotice::MacTextSendOwnershipNotice(std::shared_ptr<CompanionPlayback> playback,
                                                       MacWindowContext& context, QWidget* parent,
                                                       const QString& actionKey)
    : QWidget(parent), m_playback(playback), m_context(&context),
      m_claim(new NativeButton(NativeCopy::text(actionKey, NativeCopy::locale()), this))
{
    setObjectName(QStringLiteral("conversation.ownershipNotice"));
    auto* text = new NativeText(
        NativeCopy::text(QStringLiteral("shell.audio_and_interaction_are_in_another_window"), NativeCopy::locale()),
        NativeTypography(NativeTextRole::callout, true), this);
    text->setTextFormat(Qt::PlainText);
    text->setWraps(true);
    m_claim->setStyle(NativeSecondaryActionStyle{});
    m_claim->setObjectName(QStringLiteral("conversation.claimRoom"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 0);
    layout->setSpacing(6);
    layout->addWidget(text);
    layout->addWidget(m_claim, 0, Qt::AlignLeading);
    connect(m_claim, &QAbstractButton::clicked, this, &MacTextSendOwnershipNotice::claim);
}

void MacTextSendOwnershipNotice::claim()
{
    if (!m_context)
        return;
    if (const std::shared_ptr<CompanionPlayback> playback = m_playback.lock())
        playback->claim(m_context->id(), false);
    m_context->setSendBlocked(false);
}

} // namespace palvine
