#include "PalvineMac/Chat/MacRoomComposerBar.h"

#include "PalvineKit/ChatThread/NativeComposerStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/StageButtonStyles.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace palvine {

namespace {

// The field group's padding: 8 at the sides, 5 above and below.
constexpr QMargins fieldPadding(8, 5, 8, 5);

} // namespace

MacRoomComposerBar::MacRoomComposerBar(MacAppModel& model, MacWindowContext& context,
                                       std::function<bool()> ownsPlayback, std::function<void()> submit,
                                       QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_ownsPlayback(std::move(ownsPlayback)),
      m_submit(std::move(submit)), m_field(new QLineEdit(this)), m_stop(new NativeButton(QString(), this)),
      m_send(new NativeButton(QString(), this))
{
    setObjectName(QStringLiteral("room.composerBar"));
    m_field->setObjectName(QStringLiteral("room.composer"));
    m_field->setFrame(false);
    m_stop->setObjectName(QStringLiteral("room.stop"));
    m_stop->setStyle(ComposerIconButtonStyle{});
    m_stop->setSymbol(QStringLiteral("stop.fill"));
    m_stop->setIconOnly(true);
    m_send->setObjectName(QStringLiteral("room.send"));
    m_send->setStyle(PrimaryButtonStyle{});
    m_send->setSymbol(QStringLiteral("arrow.up"));
    m_send->setIconOnly(true);

    auto* group = new QHBoxLayout;
    group->setContentsMargins(fieldPadding);
    group->setSpacing(4);
    group->addWidget(m_field, 1);
    group->addWidget(m_stop);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addLayout(group, 1);
    row->addWidget(m_send);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With no companion open there is nobody to keep the draft for.
        if (m_model && m_context && m_model->selectedID())
            m_context->setDraft(*m_model->selectedID(), text);
        refresh();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_submit)
            m_submit();
    });
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        if (m_submit)
            m_submit();
    });
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->stopReply();
    });
    connect(&model, &MacAppModel::changed, this, &MacRoomComposerBar::refresh);
    if (auto* core = dynamic_cast<CompanionPlaybackCore*>(model.playback().get()))
        connect(core, &CompanionPlaybackCore::changed, this, &MacRoomComposerBar::refresh);
    connect(&context, &MacWindowContext::changed, this, &MacRoomComposerBar::refresh);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &MacRoomComposerBar::applyEnvironment);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::localeChanged, this, &MacRoomComposerBar::refresh);
    ViewEnvironment::track(this);
    applyEnvironment();
    refresh();
}

void MacRoomComposerBar::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const NativeTypography typography(NativeTextRole::body, true);
    m_field->setFont(typography.font(env));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, typography.color(env).value_or(NativeCreationStyle::ink(env.scheme)));
    palette.setColor(QPalette::PlaceholderText, NativeCreationStyle::mutedInk(env.scheme));
    m_field->setPalette(palette);
    update();
}

void MacRoomComposerBar::refresh()
{
    if (!m_model || !m_context)
        return;
    const std::optional<QString>& selected = m_model->selectedID();
    const QString draft = selected ? m_context->draft(*selected) : QString();
    if (m_field->text() != draft)
        m_field->setText(draft);
    m_field->setPlaceholderText(NativeCopy::text(QStringLiteral("r3.composer"), NativeCopy::locale()));
    m_stop->setText(NativeCopy::text(QStringLiteral("shell.stop_reply"), NativeCopy::locale()));
    m_send->setText(NativeCopy::text(QStringLiteral("shell.send_current_draft"), NativeCopy::locale()));

    const bool owns = m_ownsPlayback && m_ownsPlayback();
    const bool sending = m_model->sending();
    m_field->setEnabled(owns && !sending && !m_model->changingScene());
    // The model has no voice player of its own yet; speaking shows the stop button once it has one.
    m_stop->setVisible(sending);
    m_send->setEnabled(owns && !sending && !m_model->changingScene() && !draft.trimmed().isEmpty());
}

void MacRoomComposerBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect group = m_field->geometry().united(m_stop->isVisible() ? m_stop->geometry() : m_field->geometry());
    NativeComposerField{m_field->hasFocus()}.paint(painter, QRectF(group.marginsAdded(fieldPadding)),
                                                   ViewEnvironment::values(this).scheme);
}

} // namespace palvine
