#include "PalvineKit/Settings/NativeAccountDeletionView.h"

#include "PalvineKit/Settings/NativeAccountSession.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

NativeText* line(const char* key, NativeTypography typography, QWidget* parent)
{
    auto* text = new NativeText(copy(key), typography, parent);
    text->setWraps(true);
    return text;
}

} // namespace

NativeAccountDeletionView::NativeAccountDeletionView(NativeAccountSession& session, Deleted deleted,
                                                     std::function<void()> cancelled, QWidget* parent)
    : QWidget(parent), m_session(session), m_deleted(std::move(deleted)), m_cancelled(std::move(cancelled))
{
    setObjectName(QStringLiteral("account.deletion"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(line("ui.account", NativeTypography(NativeTextRole::title, true, 22), this));
    column->addWidget(line("ui.deleteQuestion", NativeTypography(NativeTextRole::control, true, 15), this));
    column->addWidget(line("account.delete.description", NativeTypography(NativeTextRole::detail, true, 13), this));
    column->addWidget(line("account.delete.kept", NativeTypography(NativeTextRole::detail, true, 13), this));
    m_word = new NativeLabelledField(copy("account.delete.confirm_label"), QString(), false, this);
    m_word->setObjectName(QStringLiteral("account.deletion.word"));
    connect(m_word->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { m_session.setDeletionWord(typed); });
    column->addWidget(m_word);
    m_deleting = new NativeText(copy("native.loading"), NativeTypography(NativeTextRole::callout, false, 13), this);
    m_deleting->setAccessibleName(copy("account.delete.deleting"));
    column->addWidget(m_deleting);
    m_failure = new QWidget(this);
    new QVBoxLayout(m_failure);
    m_failure->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_failure);
    m_cancel = new NativeButton(copy("account.delete.cancel"), this);
    m_cancel->setObjectName(QStringLiteral("account.deletion.cancel"));
    m_cancel->setStyle(NativeSecondaryActionStyle{true, false, std::nullopt});
    connect(m_cancel, &NativeButton::clicked, this, &NativeAccountDeletionView::cancel);
    column->addWidget(m_cancel);
    m_delete = new NativeButton(copy("account.delete.submit"), this);
    m_delete->setObjectName(QStringLiteral("account.deletion.submit"));
    m_delete->setStyle(NativeTertiaryButtonStyle{true});
    connect(m_delete, &NativeButton::clicked, this, &NativeAccountDeletionView::submit);
    column->addWidget(m_delete);
    connect(&m_session, &NativeAccountSession::changed, this, &NativeAccountDeletionView::refresh);
    refresh();
    m_cancel->setFocus(Qt::OtherFocusReason);
}

QSize NativeAccountDeletionView::sizeHint() const
{
    return {480, layout()->heightForWidth(480)};
}

void NativeAccountDeletionView::refresh()
{
    const bool busy = m_session.busy();
    if (m_word->lineEdit()->text() != m_session.deletionWord())
        m_word->lineEdit()->setText(m_session.deletionWord());
    m_deleting->setVisible(busy);
    const QString failure = m_session.error().value_or(QString());
    if (failure != m_shownFailure) {
        m_shownFailure = failure;
        while (QLayoutItem* item = m_failure->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!failure.isEmpty())
            m_failure->layout()->addWidget(new NativeInlineFailure(
                failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, m_failure));
    }
    m_failure->setVisible(!failure.isEmpty());
    m_word->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_delete->setEnabled(!busy && m_session.deletionWord().trimmed() == copy("account.delete.confirm_word"));
}

void NativeAccountDeletionView::cancel()
{
    if (m_session.busy())
        return;
    m_session.setDeletionWord(QString());
    if (m_cancelled)
        m_cancelled();
}

void NativeAccountDeletionView::submit()
{
    [](NativeAccountSession* session, Deleted deleted) -> QCoro::Task<void> {
        const bool gone = co_await session->deleteAccount();
        if (gone && deleted)
            co_await deleted();
    }(&m_session, m_deleted);
}

void NativeAccountDeletionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeReadingSurface{20, false}.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
}

void NativeAccountDeletionView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!m_session.busy())
        m_session.setDeletionWord(QString());
}

void NativeAccountDeletionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace palvine
