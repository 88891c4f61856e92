#include "PalvineMac/Chat/MacConversationComposer.h"

#include "PalvineKit/ChatThread/NativeComposerStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/Chat/StageButtonStyles.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace palvine {

namespace {

// Around the field surface: 12 at the sides, 10 above, 12 below; inside it: 16 leading, 5 elsewhere.
constexpr QMargins outer(12, 10, 12, 12);
constexpr QMargins inner(16, 5, 5, 5);
constexpr double ruleOpacity = 0.06;

} // namespace

MacConversationComposer::MacConversationComposer(QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_stop(new NativeButton(QString(), this)),
      m_send(new NativeButton(QString(), this)), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("conversation.composerBar"));
    m_field->setObjectName(QStringLiteral("conversation.composer"));
    m_field->setFrame(false);
    m_field->installEventFilter(this);

    m_stop->setStyle(ComposerIconButtonStyle{});
    m_stop->setSymbol(QStringLiteral("stop.fill"));
    m_stop->setIconOnly(true);
    m_stop->setFixedSize(30, 36);
    m_stop->setObjectName(QStringLiteral("conversation.stop"));

    m_send->setStyle(NativeSendButtonStyle{});
    m_send->setSymbol(QStringLiteral("arrow.up"));
    m_send->setIconOnly(true);
    m_send->setObjectName(QStringLiteral("conversation.send"));

    m_row->setContentsMargins(outer + inner);
    m_row->setSpacing(8);
    m_row->addWidget(m_field, 1);
    m_row->addWidget(m_stop);
    m_row->addWidget(m_send);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        refresh();
        emit textEdited(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &MacConversationComposer::submit);
    connect(m_send, &QAbstractButton::clicked, this, &MacConversationComposer::send);
    connect(m_stop, &QAbstractButton::clicked, this, &MacConversationComposer::stop);
    ViewEnvironment::track(this);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &MacConversationComposer::applyEnvironment);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::localeChanged, this,
            &MacConversationComposer::applyEnvironment);
    applyEnvironment();
    refresh();
}

void MacConversationComposer::setText(const QString& text)
{
    if (m_field->text() != text)
        m_field->setText(text);
    refresh();
}

QString MacConversationComposer::text() const
{
    return m_field->text();
}

void MacConversationComposer::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    applyEnvironment();
}

void MacConversationComposer::setBlocked(bool blocked)
{
    m_blocked = blocked;
    refresh();
}

void MacConversationComposer::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void MacConversationComposer::setSpeaking(bool speaking)
{
    m_speaking = speaking;
    refresh();
}

void MacConversationComposer::setVoice(QWidget* voice)
{
    if (m_voice == voice)
        return;
    delete m_voice.data();
    m_voice = voice;
    if (voice)
        m_row->insertWidget(m_row->indexOf(m_send), voice);
}

void MacConversationComposer::submit()
{
    if (m_blocked || m_busy || m_field->text().trimmed().isEmpty())
        return;
    emit send();
}

void MacConversationComposer::refresh()
{
    const bool empty = m_field->text().trimmed().isEmpty();
    m_field->setEnabled(!m_blocked && !m_busy);
    m_send->setEnabled(!m_blocked && !m_busy && !empty);
    m_stop->setVisible(m_busy || m_speaking);
}

void MacConversationComposer::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const NativeTypography typography(NativeTextRole::body, true);
    m_field->setFont(typography.font(env));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    const QColor ink = typography.color(env).value_or(NativeCreationStyle::ink(env.scheme));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, NativeCreationStyle::mutedInk(env.scheme));
    m_field->setPalette(palette);
    m_field->setPlaceholderText(
        NativeCopy::format(QStringLiteral("shell.say_to"), {{QStringLiteral("name"), m_name}}, NativeCopy::locale()));
    m_stop->setText(NativeCopy::text(QStringLiteral("shell.stop_reply"), NativeCopy::locale()));
    m_send->setText(NativeCopy::text(QStringLiteral("shell.send_current_draft"), NativeCopy::locale()));
    update();
}

void MacConversationComposer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        applyEnvironment();
}

bool MacConversationComposer::eventFilter(QObject* watched, QEvent* event)
{
    // The surface is drawn more strongly while the field has the focus.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void MacConversationComposer::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeComposerField{m_field->hasFocus()}.paint(painter, QRectF(rect()).marginsRemoved(QMarginsF(outer)), scheme);
    painter.fillRect(QRectF(0, 0, width(), 1), withOpacity(NativeCreationStyle::ink(scheme), ruleOpacity));
}

} // namespace palvine
