#include "PalvineMac/Chat/MacStageMessageField.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/StageButtonStyles.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace palvine {

MacStageMessageField::MacStageMessageField(MacAppModel& model, MacWindowContext& context,
                                           std::function<bool()> ownsPlayback, std::function<void()> submit,
                                           QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_ownsPlayback(std::move(ownsPlayback)),
      m_submit(std::move(submit)), m_field(new QLineEdit(this)), m_send(new NativeButton(QString(), this))
{
    m_field->setObjectName(QStringLiteral("room.messageField"));
    m_field->setFrame(false);
    m_send->setObjectName(QStringLiteral("room.messageSend"));
    m_send->setStyle(StageSendButtonStyle{});
    m_send->setSymbol(QStringLiteral("arrow.up"));
    m_send->setIconOnly(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_field, 1);
    row->addWidget(m_send);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With no companion open there is nobody to keep the draft for.
        if (m_model && m_context && m_model->selectedID())
            m_context->setDraft(*m_model->selectedID(), text);
        refresh();
    });
    // Return submits whenever the field is enabled; the draft send refuses what it must.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_submit)
            m_submit();
    });
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        if (m_submit)
            m_submit();
    });
    connect(&model, &MacAppModel::changed, this, &MacStageMessageField::refresh);
    if (auto* core = dynamic_cast<CompanionPlaybackCore*>(model.playback().get()))
        connect(core, &CompanionPlaybackCore::changed, this, &MacStageMessageField::refresh);
    connect(&context, &MacWindowContext::changed, this, &MacStageMessageField::refresh);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &MacStageMessageField::applyEnvironment);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::localeChanged, this, &MacStageMessageField::refresh);
    ViewEnvironment::track(this);
    applyEnvironment();
    refresh();
}

void MacStageMessageField::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    m_field->setFont(NativeTypography(NativeTextRole::body, false).font(env));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, NativeCreationStyle::white());
    palette.setColor(QPalette::PlaceholderText, withOpacity(NativeCreationStyle::white(), 0.6));
    m_field->setPalette(palette);
}

void MacStageMessageField::refresh()
{
    if (!m_model || !m_context)
        return;
    const std::optional<QString>& selected = m_model->selectedID();
    const QString draft = selected ? m_context->draft(*selected) : QString();
    if (m_field->text() != draft)
        m_field->setText(draft);
    m_field->setPlaceholderText(NativeCopy::format(QStringLiteral("shell.say_to"),
                                                   {{QStringLiteral("name"), m_model->selectedCompanionName()}},
                                                   NativeCopy::locale()));
    m_send->setText(NativeCopy::text(QStringLiteral("shell.send_message"), NativeCopy::locale()));
    m_send->setToolTip(NativeCopy::text(QStringLiteral("shell.send"), NativeCopy::locale()));
    const bool owns = m_ownsPlayback && m_ownsPlayback();
    m_field->setEnabled(owns);
    m_send->setEnabled(!draft.trimmed().isEmpty() && !m_model->sending() && !m_model->changingScene() && owns);
}

} // namespace palvine
