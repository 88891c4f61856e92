#include "PalvineMac/Chat/MacRoomComposer.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacConversationComposer.h"
#include "PalvineMac/Chat/MacTextSendOwnershipNotice.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"

#include <QVBoxLayout>

namespace palvine {

MacRoomComposer::MacRoomComposer(MacAppModel& model, MacWindowContext& context, std::function<void()> send,
                                 QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context),
      m_core(dynamic_cast<CompanionPlaybackCore*>(model.playback().get())), m_send(std::move(send)),
      m_layout(new QVBoxLayout(this)), m_composer(new MacConversationComposer(this))
{
    setObjectName(QStringLiteral("conversation.roomComposer"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_composer);

    connect(m_composer, &MacConversationComposer::textEdited, this, &MacRoomComposer::editDraft);
    connect(m_composer, &MacConversationComposer::send, this, [this] {
        if (m_send)
            m_send();
    });
    connect(m_composer, &MacConversationComposer::stop, this, [this] {
        if (m_model)
            m_model->stopReply();
    });
    connect(&model, &MacAppModel::changed, this, &MacRoomComposer::refresh);
    connect(&context, &MacWindowContext::changed, this, &MacRoomComposer::refresh);
    if (m_core)
        connect(m_core, &CompanionPlaybackCore::changed, this, &MacRoomComposer::refresh);
    m_owned = ownsPlayback();
    refresh();
}

MacRoomComposer::~MacRoomComposer() = default;

bool MacRoomComposer::ownsPlayback() const
{
    return m_core && m_context && m_core->isOwned(m_context->id());
}

void MacRoomComposer::editDraft(const QString& text)
{
    // With no companion open there is nobody to keep the draft for.
    if (!m_model || !m_context || !m_model->selectedID())
        return;
    m_context->setDraft(*m_model->selectedID(), text);
}

void MacRoomComposer::refresh()
{
    if (!m_model || !m_context)
        return;
    const bool owns = ownsPlayback();
    const bool becameOwner = owns && !m_owned;
    m_owned = owns;
    if (becameOwner && m_context->sendBlocked()) {
        m_context->setSendBlocked(false); // notifies, and this runs again
        return;
    }

    const bool showNotice = !owns || m_context->sendBlocked();
    if (showNotice && !m_notice) {
        m_notice = new MacTextSendOwnershipNotice(m_model->playback(), *m_context, this);
        m_layout->insertWidget(0, m_notice);
    } else if (!showNotice && m_notice) {
        // The notice may be inside its own button's click: it goes once the event is over.
        m_notice->hide();
        m_notice->deleteLater();
        m_notice = nullptr;
    }

    const std::optional<QString>& selected = m_model->selectedID();
    m_composer->setText(selected ? m_context->draft(*selected) : QString());
    m_composer->setName(m_model->selectedCompanionName());
    m_composer->setBlocked(!owns || m_model->changingScene());
    m_composer->setBusy(m_model->sending());
    // The model has no voice player of its own yet; its speaking shows once it has one.
    m_composer->setSpeaking(false);
}

} // namespace palvine
