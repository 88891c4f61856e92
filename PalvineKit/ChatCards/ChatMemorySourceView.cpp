#include "PalvineKit/ChatCards/ChatMemorySourceView.h"

#include "PalvineKit/ChatThread/NativeChatLayouts.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QLocale>
#include <QVBoxLayout>

namespace palvine {

namespace {
constexpr int pagePadding = 20;
constexpr int stackSpacing = 16;
} // namespace

ChatMemorySourceView::ChatMemorySourceView(PalvineClient* client, QString petID, QString memoryID, QWidget* parent)
    : QWidget(parent), m_client(client), m_petID(std::move(petID)), m_memoryID(std::move(memoryID)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chat.memorySource"));
    m_column->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    m_column->setSpacing(stackSpacing);
    refresh();
}

void ChatMemorySourceView::setMemoryID(QString memoryID)
{
    if (memoryID == m_memoryID)
        return;
    m_memoryID = std::move(memoryID);
    if (isVisible())
        load();
}

void ChatMemorySourceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void ChatMemorySourceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
}

void ChatMemorySourceView::load()
{
    m_loading = true;
    m_failed = false;
    m_memory.reset();
    refresh();
    const QPointer<PalvineClient> client = m_client;
    const QString petID = m_petID;
    m_load.start(
        [client, petID](CancellationToken token) -> QCoro::Task<QList<CompanionMemory>> {
            if (!client)
                throw CancellationError();
            co_return co_await client->chatHistory().memories(petID, token);
        },
        [this](const QList<CompanionMemory>& memories) {
            for (const CompanionMemory& memory : memories)
                if (memory.id == m_memoryID) {
                    m_memory = memory;
                    break;
                }
            m_loading = false;
            refresh();
        },
        [this](const std::exception_ptr& error) {
            if (isCancellation(error))
                return;
            m_memory.reset();
            m_loading = false;
            m_failed = true;
            refresh();
        });
}

void ChatMemorySourceView::refresh()
{
    clearLayout(m_column);
    const QString locale = ViewEnvironment::values(this).locale;
    if (m_loading) {
        m_column->addWidget(new NativeSkeleton(NativeCopy::text(QStringLiteral("native.loading"), locale), 1, this));
    } else if (!m_memory) {
        auto* note = new NativeText(
            NativeCopy::text(m_failed ? QStringLiteral("native.unavailable") : QStringLiteral("native.sourceMissing"),
                             locale),
            NativeTypography(NativeTextRole::body, true), this);
        note->setObjectName(QStringLiteral("chat.memorySource.note"));
        m_column->addWidget(note);
        if (m_failed) {
            auto* retry = new NativeButton(NativeCopy::text(QStringLiteral("native.retry"), locale), this);
            retry->setObjectName(QStringLiteral("chat.memorySource.retry"));
            retry->setStyle(NativeSecondaryActionStyle{});
            connect(retry, &NativeButton::clicked, this, &ChatMemorySourceView::load);
            m_column->addWidget(retry, 0, Qt::AlignLeft);
        }
    } else {
        if (m_memory->createdAt) {
            auto* date = new NativeText(NativeDate::text(*m_memory->createdAt, QLocale::system().name()),
                                        NativeTypography(NativeTextRole::footnote, false, 12), this);
            date->setObjectName(QStringLiteral("chat.memorySource.date"));
            date->setForeground(
                [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
            m_column->addWidget(date);
        }
        auto* content = new NativeText(m_memory->content, NativeTypography(NativeTextRole::body, false), this);
        content->setObjectName(QStringLiteral("chat.memorySource.content"));
        content->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
        content->setWraps(true);
        content->setSelectable(true);
        m_column->addWidget(content);
    }
    m_column->addStretch(1);
}

} // namespace palvine
