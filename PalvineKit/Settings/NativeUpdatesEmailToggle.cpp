#include "PalvineKit/Settings/NativeUpdatesEmailToggle.h"

#include "PalvineKit/Settings/NativeSettingsToggleRow.h"
#include "PalvineKit/Settings/NativeUpdatesEmailSession.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPointer>
#include <QVBoxLayout>

namespace palvine {

NativeUpdatesEmailToggle::NativeUpdatesEmailToggle(PalvineClient* client, QWidget* parent)
    : QWidget(parent), m_session(new NativeUpdatesEmailSession(client, this))
{
    setObjectName(QStringLiteral("account.updatesEmail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_row = new NativeSettingsToggleRow(NativeCopy::text(QStringLiteral("r3.email"), NativeCopy::locale()),
                                        std::nullopt, NativeIllustrationName::reminders, false, this);
    connect(m_row, &NativeSettingsToggleRow::toggled, this, [this](bool on) {
        // The switch shows the confirmed value until the service answers.
        m_row->setOn(m_session->subscribed().value_or(false));
        if (m_session->subscribed())
            m_session->sync(on, false);
    });
    column->addWidget(m_row);
    m_failure = new QWidget(this);
    new QVBoxLayout(m_failure);
    m_failure->layout()->setContentsMargins(0, 4, 0, 8);
    column->addWidget(m_failure);
    connect(m_session, &NativeUpdatesEmailSession::changed, this, &NativeUpdatesEmailToggle::refresh);
    refresh();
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
    m_row->setOn(m_session->subscribed().value_or(false));
    m_row->setEnabled(!m_session->busy() && m_session->subscribed().has_value());
    const QString failure = m_session->error().value_or(QString());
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
    QPointer<NativeUpdatesEmailSession> session(m_session);
    m_failure->layout()->addWidget(new NativeInlineFailure(
        failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
        [session]() -> QCoro::Task<void> {
            if (session)
                co_await session->sync(std::nullopt, false);
        },
        m_failure));
}

} // namespace palvine
