#include "PalvineMac/RoomView/RoomConversation.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacConversationHistory.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

RoomConversation::RoomConversation(MacAppModel& model, MacWindowContext& context, std::function<bool()> ownsPlayback,
                                   std::function<void()> submit, QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_ownsPlayback(std::move(ownsPlayback)),
      m_submit(std::move(submit)), m_history(new MacConversationHistory(model, this)),
      m_field(new NativeTextInput(QString(), NativeInputStyle{}, this)),
      m_send(new NativeButton(NativeCopy::text(QStringLiteral("shell.send"), NativeCopy::locale()), this))
{
    setObjectName(QStringLiteral("room.conversation"));
    m_field->setObjectName(QStringLiteral("room.composer"));
    m_send->setObjectName(QStringLiteral("room.send"));
    m_send->setAccessibleName(NativeCopy::text(QStringLiteral("shell.send_message"), NativeCopy::locale()));
    m_send->setToolTip(NativeCopy::text(QStringLiteral("shell.send"), NativeCopy::locale()));

    auto* composer = new QHBoxLayout;
    composer->setContentsMargins(12, 8, 12, 12);
    composer->setSpacing(8);
    composer->addWidget(m_field, 1);
    composer->addWidget(m_send);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_history, 1);
    layout->addLayout(composer);

    connect(m_field->lineEdit(), &QLineEdit::textEdited, this, &RoomConversation::editDraft);
    // Return submits whenever the field is enabled; the submit itself refuses an empty draft.
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_submit)
            m_submit();
    });
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        if (m_submit)
            m_submit();
    });
    ViewEnvironment::track(this);
    connect(&model, &MacAppModel::changed, this, &RoomConversation::refresh);
    connect(&context, &MacWindowContext::changed, this, &RoomConversation::refresh);
    refresh();
}

void RoomConversation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

void RoomConversation::editDraft(const QString& text)
{
    if (!m_model || !m_context || !m_model->selectedID())
        return;
    m_context->setDraft(*m_model->selectedID(), text);
}

void RoomConversation::refresh()
{
    if (!m_model || !m_context)
        return;
    const std::optional<QString>& selected = m_model->selectedID();
    const QString draft = selected ? m_context->draft(*selected) : QString();
    QLineEdit* edit = m_field->lineEdit();
    if (edit->text() != draft)
        edit->setText(draft);
    edit->setPlaceholderText(NativeCopy::format(QStringLiteral("shell.say_to"),
                                                {{QStringLiteral("name"), m_model->selectedCompanionName()}},
                                                NativeCopy::locale()));
    const bool owns = m_ownsPlayback && m_ownsPlayback();
    m_field->setEnabled(owns);
    m_send->setEnabled(!draft.trimmed().isEmpty() && !m_model->sending() && !m_model->changingScene() && owns);
}

} // namespace palvine
