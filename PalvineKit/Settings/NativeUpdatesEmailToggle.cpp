#include "PalvineKit/Settings/NativeUpdatesEmailToggle.h"

#include "PalvineKit/Settings/NativeSettingsToggleRow.h"
#include "PalvineKit/Settings/NativeUpdatesEmailSession.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

} // namespace

NativeUpdatesEmailToggle::NativeUpdatesEmailToggle(PalvineClient* client, bool compact, QWidget* parent)
    : QWidget(parent), m_session(new NativeUpdatesEmailSession(client, this))
{
    setObjectName(QStringLiteral("account.updatesEmail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_failure = new QWidget(this);
    new QVBoxLayout(m_failure);
    if (compact) {
        m_row =
            new NativeSettingsToggleRow(text("r3.email"), std::nullopt, NativeIllustrationName::reminders, false, this);
        connect(m_row, &NativeSettingsToggleRow::toggled, this, &NativeUpdatesEmailToggle::flip);
        column->addWidget(m_row);
        m_failure->layout()->setContentsMargins(0, 4, 0, 8);
        column->addWidget(m_failure);
    } else {
        buildCard();
    }
    connect(m_session, &NativeUpdatesEmailSession::changed, this, &NativeUpdatesEmailToggle::refresh);
    refresh();
}

void NativeUpdatesEmailToggle::buildCard()
{
    auto* card = new NativeUICard(this);
    card->setObjectName(QStringLiteral("account.updatesEmail.card"));
    layout()->addWidget(card);
    QVBoxLayout* content = card->contentLayout();
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new NativeIllustration(NativeIllustrationName::reminders, 40, true, card), 0, Qt::AlignVCenter);
    header->addWidget(new NativeText(text("ui.email"), NativeTypography(NativeTextRole::headline, true, 15), card), 1,
                      Qt::AlignVCenter);
    content->addLayout(header);
    m_toggle = new NativeToggle(text("ui.newEmail"), text("ui.newEmailHint"), true, card);
    m_toggle->setObjectName(QStringLiteral("account.updatesEmail.toggle"));
    connect(m_toggle, &NativeToggle::clicked, this, &NativeUpdatesEmailToggle::flip);
    content->addWidget(m_toggle);
    m_loading = new NativeSkeleton(text("native.loading"), 1, card);
    content->addWidget(m_loading);
    m_failure->setParent(card);
    m_failure->layout()->setContentsMargins(0, 0, 0, 0);
    m_failure->layout()->setSpacing(8);
    content->addWidget(m_failure);
    m_retry = new NativeButton(text("native.retry"), card);
    m_retry->setObjectName(QStringLiteral("account.updatesEmail.retry"));
    m_retry->setStyle(NativeSecondaryActionStyle{});
    const QPointer<NativeUpdatesEmailSession> session(m_session);
    connect(m_retry, &NativeButton::clicked, this, [session] {
        if (session)
            session->sync(std::nullopt, false);
    });
    content->addWidget(m_retry, 0, Qt::AlignLeft);
    // The card keeps its own height in a taller place.
    static_cast<QVBoxLayout*>(layout())->addStretch(1);
}

void NativeUpdatesEmailToggle::flip(bool on)
{
    // The switch shows the confirmed value until the service answers.
    refresh();
    if (m_session->subscribed())
        m_session->sync(on, false);
}

void NativeUpdatesEmailToggle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // No value of another account is ever shown or written.
    m_session->forget();
    m_session->sync(std::nullopt, false);
}

void NativeUpdatesEmailToggle::refresh()
{
    const bool on = m_session->subscribed().value_or(false);
    const bool enabled = !m_session->busy() && m_session->subscribed().has_value();
    if (m_row) {
        m_row->setOn(on);
        m_row->setEnabled(enabled);
    }
    if (m_toggle) {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(on);
        m_toggle->setEnabled(enabled);
        m_loading->setVisible(m_session->busy());
        m_retry->setVisible(m_session->error().has_value());
        m_retry->setEnabled(!m_session->busy());
    }
    showFailure(m_session->error().value_or(QString()));
}

void NativeUpdatesEmailToggle::showFailure(const QString& failure)
{
    if (failure == m_shownFailure)
        return;
    m_shownFailure = failure;
    while (QLayoutItem* item = m_failure->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_failure->setVisible(!failure.isEmpty());
    if (failure.isEmpty())
        return;
    if (m_toggle) {
        // The card's own retry button follows the failure.
        m_failure->layout()->addWidget(
            new NativeInlineFailure(failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, m_failure));
        return;
    }
    const QPointer<NativeUpdatesEmailSession> session(m_session);
    m_failure->layout()->addWidget(new NativeInlineFailure(
        failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
        [session]() -> QCoro::Task<void> {
            if (session)
                co_await session->sync(std::nullopt, false);
        },
        m_failure));
}

} // namespace palvine
