#include "PalvineKit/ChatCards/ChatReplyReportSheet.h"

#include "PalvineKit/ChatCards/NativeChatSymbol.h"
#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/Clock.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int groupSpacing = 16;
constexpr int rowSpacing = 4;
constexpr double thanksSymbol = 16;

QString text(const QString& key, const QWidget* widget)
{
    return NativeCopy::text(key, ViewEnvironment::values(widget).locale);
}

NativeText* header(const QString& title, QWidget* parent)
{
    auto* label = new NativeText(title, NativeTypography(NativeTextRole::footnote, true, 12, QFont::DemiBold), parent);
    label->setWraps(true);
    return label;
}

} // namespace

const QStringList& ChatReplyReportSheet::reasons()
{
    static const QStringList list{QStringLiteral("harmful"),   QStringLiteral("sexual"),     QStringLiteral("hateful"),
                                  QStringLiteral("self_harm"), QStringLiteral("misleading"), QStringLiteral("other")};
    return list;
}

ChatReplyReportSheet::ChatReplyReportSheet(PalvineClient* client, ChatReplyReport report, std::function<void()> dismiss,
                                           std::shared_ptr<Clock> clock, QWidget* parent)
    : NativeSheet(NativeCopy::text(QStringLiteral("chatreport.action"), ViewEnvironment::values(nullptr).locale),
                  NativeSheetWidth::standard, dismiss, parent),
      m_client(client), m_report(std::move(report)), m_dismiss(std::move(dismiss)),
      m_clock(clock ? std::move(clock) : Clock::shared()), m_note(new QPlainTextEdit), m_form(new QWidget(this)),
      m_thanks(new QWidget(this)), m_failure(nullptr), m_retry(nullptr), m_cancel(nullptr), m_submit(nullptr),
      m_loading(nullptr), m_close(nullptr)
{
    setObjectName(QStringLiteral("chatreport.sheet"));
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(groupSpacing);

    auto* reasonsGroup = new QVBoxLayout;
    reasonsGroup->setSpacing(rowSpacing);
    reasonsGroup->addWidget(header(text(QStringLiteral("chatreport.question"), this), m_form));
    for (const QString& reason : reasons()) {
        auto* row = new NativeButton(text(QStringLiteral("chatreport.reason.") + reason, this), m_form);
        row->setObjectName(QStringLiteral("chatreport.reason.") + reason);
        row->setStyle(NativeChatTextButtonStyle{NativeTextRole::body, QFont::Normal, &NativeCreationStyle::ink, 36});
        row->setCheckable(true);
        connect(row, &NativeButton::clicked, this, [this, reason] { choose(reason); });
        reasonsGroup->addWidget(row, 0, Qt::AlignLeft);
        m_choices << row;
    }
    form->addLayout(reasonsGroup);

    auto* noteGroup = new QVBoxLayout;
    noteGroup->setSpacing(rowSpacing);
    noteGroup->addWidget(header(text(QStringLiteral("chatreport.note"), this), m_form));
    m_note->setParent(m_form);
    m_note->setObjectName(QStringLiteral("chatreport.noteField"));
    m_note->setPlaceholderText(text(QStringLiteral("chatreport.note"), this));
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 4 + 12);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString current = m_note->toPlainText();
        if (current.size() > longestNote) {
            const QSignalBlocker quiet(m_note);
            m_note->setPlainText(current.left(longestNote));
            m_note->moveCursor(QTextCursor::End);
        }
    });
    noteGroup->addWidget(m_note);
    form->addLayout(noteGroup);

    m_failure = new NativeInlineFailure(text(QStringLiteral("chatreport.error"), this), std::nullopt,
                                        NativeInlineFailure::Surface::inlineSurface, {}, m_form);
    m_failure->setObjectName(QStringLiteral("chatreport.failure"));
    form->addWidget(m_failure);
    m_retry = new NativeButton(text(QStringLiteral("chatreport.retry"), this), m_form);
    m_retry->setObjectName(QStringLiteral("chatreport.retry"));
    connect(m_retry, &NativeButton::clicked, this, &ChatReplyReportSheet::submit);
    form->addWidget(m_retry, 0, Qt::AlignLeft);
    contentLayout()->addWidget(m_form);

    auto* thanks = new QHBoxLayout(m_thanks);
    thanks->setContentsMargins(0, 0, 0, 0);
    thanks->addWidget(
        new NativeChatSymbol(QStringLiteral("checkmark.circle"), thanksSymbol, &NativeCreationStyle::ink, m_thanks));
    auto* thanksText = new NativeText(text(QStringLiteral("chatreport.thanks"), this),
                                      NativeTypography(NativeTextRole::body, true, 14), m_thanks);
    thanksText->setObjectName(QStringLiteral("chatreport.thanksText"));
    thanks->addWidget(thanksText, 1);
    contentLayout()->addWidget(m_thanks);
    contentLayout()->addStretch(1);

    m_cancel = new NativeButton(text(QStringLiteral("chatreport.cancel"), this), this);
    m_cancel->setObjectName(QStringLiteral("chatreport.cancel"));
    m_cancel->setStyle(NativeTertiaryButtonStyle{});
    connect(m_cancel, &NativeButton::clicked, this, [this] { m_dismiss(); });
    m_loading = new NativeText(text(QStringLiteral("native.loading"), this),
                               NativeTypography(NativeTextRole::callout, false, 13), this);
    m_submit = new NativeButton(text(QStringLiteral("chatreport.submit"), this), this);
    m_submit->setObjectName(QStringLiteral("chatreport.submit"));
    m_submit->setStyle(PrimaryButtonStyle{});
    connect(m_submit, &NativeButton::clicked, this, &ChatReplyReportSheet::submit);
    m_close = new NativeButton(text(QStringLiteral("chatreport.close"), this), this);
    m_close->setObjectName(QStringLiteral("chatreport.close"));
    m_close->setStyle(PrimaryButtonStyle{});
    connect(m_close, &NativeButton::clicked, this, [this] { m_dismiss(); });
    footerLayout()->addWidget(m_cancel);
    footerLayout()->addStretch(1);
    footerLayout()->addWidget(m_loading);
    footerLayout()->addWidget(m_submit);
    footerLayout()->addWidget(m_close);
    refresh();
}

void ChatReplyReportSheet::choose(const QString& reason)
{
    m_reason = reason;
    refresh();
}

void ChatReplyReportSheet::submit()
{
    if (!m_reason || m_busy || !m_client)
        return;
    m_busy = true;
    m_failed = false;
    refresh();
    const QPointer<PalvineClient> client = m_client;
    const ChatReplyReport report = m_report;
    const QString reason = *m_reason;
    const QString note = m_note->toPlainText().trimmed();
    m_send.start(
        [client, report, reason, note](CancellationToken token) -> QCoro::Task<void> {
            if (!client)
                throw CancellationError();
            co_await client->chat().reportMessage(report.petID, report.messageID, reason, note, token);
        },
        [this] {
            m_sent = true;
            m_busy = false;
            refresh();
            const std::shared_ptr<Clock> clock = m_clock;
            m_closing.start([clock](CancellationToken token) { return clock->sleep(closeAfter, token); },
                            [this] { m_dismiss(); }, [](const std::exception_ptr&) {});
        },
        [this](const std::exception_ptr& error) {
            if (!isCancellation(error))
                m_failed = true;
            m_busy = false;
            refresh();
        });
}

void ChatReplyReportSheet::refresh()
{
    m_form->setVisible(!m_sent);
    m_thanks->setVisible(m_sent);
    for (NativeButton* row : std::as_const(m_choices)) {
        const bool chosen = m_reason && row->objectName().endsWith(QLatin1Char('.') + *m_reason);
        row->setChecked(chosen);
        row->setSymbol(chosen ? QStringLiteral("checkmark") : QString());
    }
    m_failure->setVisible(m_failed);
    m_retry->setVisible(m_failed);
    m_retry->setEnabled(!m_busy);
    m_cancel->setVisible(!m_sent);
    m_loading->setVisible(!m_sent && m_busy);
    m_submit->setVisible(!m_sent && !m_busy);
    m_submit->setEnabled(m_reason.has_value());
    m_close->setVisible(m_sent);
    emit changed();
}

} // namespace palvine
