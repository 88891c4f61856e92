#include "PalvineKit/Notifications/NativeEventsView.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeLayoutMetrics.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeUIPage.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Detach.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const QString& key)
{
    return NativeCopy::text(key, ViewEnvironment::shared().locale());
}

QString copy(const char* key)
{
    return copy(QString::fromLatin1(key));
}

NativeText* secondaryText(const QString& text, NativeTextRole role)
{
    auto* label = new NativeText(text, NativeTypography(role, false));
    label->setForeground(
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::secondaryInk(env.scheme); });
    return label;
}

// "n minutes ago" and the like, against now.
QString relativeTime(const QDateTime& time, const QDateTime& now)
{
    const qint64 elapsed = std::max<qint64>(0, time.secsTo(now));
    const auto unit = [](qint64 n, const char* one, const char* many) {
        return n == 1 ? copy(one)
                      : NativeCopy::format(QString::fromLatin1(many), {{QStringLiteral("n"), QString::number(n)}},
                                           ViewEnvironment::shared().locale());
    };
    if (elapsed < 60)
        return copy("events.relative.now");
    if (elapsed < 3600)
        return unit(elapsed / 60, "events.relative.minute", "events.relative.minutes");
    if (elapsed < 86400)
        return unit(elapsed / 3600, "events.relative.hour", "events.relative.hours");
    return unit(elapsed / 86400, "events.relative.day", "events.relative.days");
}

// The unread mark of a row.
class UnreadDot : public QWidget {
public:
    explicit UnreadDot(double size)
    {
        setFixedSize(qRound(size), qRound(size));
        setAccessibleName(copy("native.eventMessage"));
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::coral(ViewEnvironment::values(this).scheme));
        painter.drawEllipse(rect());
    }
};

// One event of the list: the whole row is the button that opens it.
class EventRow : public QAbstractButton {
public:
    EventRow(const NativeEvent& event, const NativeEventsStyle& style)
    {
        setObjectName(QStringLiteral("events.row.") + event.id);
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        auto* symbol = new NativeSymbolView(NativeEventsView::symbol(event.kind), 15, QSizeF(20, 20));
        symbol->setObjectName(QStringLiteral("events.row.symbol"));
        auto* title = new NativeText(NativeEventsView::title(event.kind), NativeTypography(NativeTextRole::body));
        title->setObjectName(QStringLiteral("events.row.title"));
        layout->addWidget(symbol);
        layout->addWidget(title);
        layout->addStretch(1);
        if (const auto occurred = NativeEventsSession::readDate(event.occurredAt)) {
            auto* time =
                secondaryText(relativeTime(*occurred, QDateTime::currentDateTimeUtc()), NativeTextRole::footnote);
            time->setObjectName(QStringLiteral("events.row.time"));
            layout->addWidget(time);
        }
        if (event.unread) {
            auto* dot = new UnreadDot(style.unreadDot);
            dot->setObjectName(QStringLiteral("events.row.unread"));
            layout->addWidget(dot);
        }
        for (auto* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(title->text());
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

NativeEventsView::NativeEventsView(PalvineClient* client, QString petID, std::optional<QString> initialEventID,
                                   NativeEventsSession::UpdateEvents bridge, bool embedded,
                                   NativeEventsSession::OnRead onRead, QWidget* parent)
    : QWidget(parent), m_session(new NativeEventsSession(client, std::move(petID), std::move(initialEventID),
                                                         std::move(bridge), std::move(onRead), this)),
      m_embedded(embedded), m_page(new NativeUIPage(m_style.pageInset))
{
    setObjectName(QStringLiteral("events.page"));
    ViewEnvironment::track(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!embedded) {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("events.header"));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(qRound(m_style.pageInset), 8, qRound(m_style.pageInset), 8);
        auto* done = new NativeButton(copy("shell.done"));
        done->setObjectName(QStringLiteral("events.done"));
        done->setStyle(NativeQuietButtonStyle{});
        connect(done, &QAbstractButton::clicked, this, &NativeEventsView::dismissRequested);
        auto* title = new NativeText(copy("native.eventsTitle"), NativeTypography(NativeTextRole::headline));
        title->setObjectName(QStringLiteral("events.title"));
        m_retry = new NativeButton(copy("native.retry"));
        m_retry->setObjectName(QStringLiteral("events.retry"));
        m_retry->setSymbol(QStringLiteral("arrow.clockwise"));
        m_retry->setIconOnly(true);
        m_retry->setToolTip(copy("native.retry"));
        m_retry->setStyle(NativeQuietButtonStyle{});
        connect(m_retry, &QAbstractButton::clicked, this, [this] { run(m_session->load()); });
        row->addWidget(done);
        row->addStretch(1);
        row->addWidget(title);
        row->addStretch(1);
        row->addWidget(m_retry);
        outer->addWidget(header);
        NativeLanguageModifier::apply(this, [this, done, title] {
            done->setText(copy("shell.done"));
            title->setText(copy("native.eventsTitle"));
            m_retry->setToolTip(copy("native.retry"));
            m_retry->setText(copy("native.retry"));
        });
    }
    outer->addWidget(m_page, 1);
    connect(m_session, &NativeEventsSession::changed, this, &NativeEventsView::rebuild);
    connect(m_session, &NativeEventsSession::entryChanged, this, &NativeEventsView::updateEntryControls);
    rebuild();
    NativeLanguageModifier::apply(this, [this] { rebuild(); });
}

void NativeEventsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

NativeEventsView::~NativeEventsView()
{
    // Ending the session cancels its start run, whose last change must not reach this half-destroyed page.
    m_session->disconnect(this);
    delete m_session;
}

QString NativeEventsView::title(const QString& kind)
{
    if (kind == QLatin1String("proposal"))
        return copy("native.eventProposal");
    if (kind == QLatin1String("reminder"))
        return copy("native.eventReminder");
    if (kind == QLatin1String("ready"))
        return copy("native.eventReady");
    return copy("native.eventMessage");
}

QString NativeEventsView::symbol(const QString& kind)
{
    return kind == QLatin1String("proposal") || kind == QLatin1String("reminder") ? QStringLiteral("bell")
                                                                                  : QStringLiteral("envelope");
}

void NativeEventsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_session->start();
    }
}

void NativeEventsView::run(QCoro::Task<void> task)
{
    // Actions run to their end even when the page goes away; the session guards itself.
    detach(std::move(task));
}

QWidget* NativeEventsView::section(const QString& title, const QString& symbol, const QString& name, QWidget* content)
{
    auto* card = new NativeUICard;
    card->setObjectName(name);
    card->addWidget(new NativeCardHeader(title, symbol, QStringLiteral("tool")));
    card->addWidget(content);
    return card;
}

QWidget* NativeEventsView::eventList()
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    const auto& summary = m_session->summary();
    if (!summary)
        return list;
    for (const NativeEvent& event : summary->events) {
        auto* row = new EventRow(event, m_style);
        const QString id = event.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { run(m_session->open(id)); });
        column->addWidget(row);
    }
    if (summary->events.isEmpty()) {
        auto* empty = secondaryText(copy("native.eventsEmpty"), NativeTextRole::body);
        empty->setObjectName(QStringLiteral("events.empty"));
        column->addWidget(empty);
    }
    if (summary->hasMore) {
        auto* more = secondaryText(copy("native.eventOverflow"), NativeTextRole::footnote);
        more->setObjectName(QStringLiteral("events.overflow"));
        column->addWidget(more);
    }
    return list;
}

QWidget* NativeEventsView::entryEditors(QWidget* parent)
{
    auto* editors = new QWidget(parent);
    auto* column = new QVBoxLayout(editors);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new NativeText(copy("native.eventText"), NativeTypography(NativeTextRole::footnote)));
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("events.text"));
    text->setPlainText(m_session->text());
    text->setAccessibleName(copy("native.eventText"));
    text->setMinimumHeight(64);
    text->setMaximumHeight(120);
    connect(text, &QPlainTextEdit::textChanged, this, [this, text] { m_session->setText(text->toPlainText()); });
    column->addWidget(text);
    column->addWidget(new NativeText(copy("native.eventDue"), NativeTypography(NativeTextRole::footnote)));
    auto* due = new QDateTimeEdit;
    due->setObjectName(QStringLiteral("events.due"));
    due->setAccessibleName(copy("native.eventDue"));
    due->setCalendarPopup(true);
    // Only times from now on are offered; a past due time of a proposal stays as it came until changed.
    {
        const QSignalBlocker quiet(due);
        due->setMinimumDateTime(QDateTime::currentDateTime());
        due->setDateTime(m_session->dueAt().toLocalTime());
    }
    due->setDisplayFormat(QLocale(ViewEnvironment::shared().locale()).dateTimeFormat(QLocale::ShortFormat));
    connect(due, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { m_session->setDueAt(value.toUTC()); });
    column->addWidget(due);
    return editors;
}

QWidget* NativeEventsView::openEvent(const NativeEventDetail& detail)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    if (detail.task) {
        const NativeReminder& task = *detail.task;
        auto* text = new NativeText(task.text, NativeTypography(NativeTextRole::body));
        text->setObjectName(QStringLiteral("events.open.text"));
        text->setSelectable(true);
        text->setWraps(true);
        column->addWidget(text);
        auto* status = secondaryText(copy(QStringLiteral("tasks.status.") + task.status), NativeTextRole::footnote);
        status->setObjectName(QStringLiteral("events.open.status"));
        column->addWidget(status);
        const QLocale locale(ViewEnvironment::shared().locale());
        if (const auto due = NativeEventsSession::readDate(task.dueAt)) {
            auto* when = new NativeText(locale.toString(due->toLocalTime(), QLocale::LongFormat),
                                        NativeTypography(NativeTextRole::callout));
            when->setObjectName(QStringLiteral("events.open.due"));
            column->addWidget(when);
        }
        if (const auto delivered = NativeEventsSession::readDate(task.deliveredAt)) {
            const QString at = locale.toString(delivered->toLocalTime(), QLocale::ShortFormat);
            auto* line = new NativeText(NativeCopy::format(QStringLiteral("d.delivered"), {{QStringLiteral("at"), at}},
                                                           ViewEnvironment::shared().locale()),
                                        NativeTypography(NativeTextRole::footnote));
            line->setObjectName(QStringLiteral("events.open.delivered"));
            column->addWidget(line);
        }
        const bool proposed = task.status == QLatin1String("proposed");
        if (proposed) {
            column->addWidget(entryEditors(block));
            auto* confirm = new NativeButton(copy("native.eventConfirm"));
            confirm->setObjectName(QStringLiteral("events.confirm"));
            confirm->setStyle(PrimaryButtonStyle{});
            const QString id = task.id;
            connect(confirm, &QAbstractButton::clicked, this, [this, id] { run(m_session->save(id)); });
            m_saveButtons << confirm;
            column->addWidget(confirm, 0, Qt::AlignLeft);
        }
        if (proposed || task.status == QLatin1String("scheduled")) {
            auto* cancel = new NativeButton(copy("native.eventCancel"));
            cancel->setObjectName(QStringLiteral("events.cancel"));
            cancel->setStyle(NativeTertiaryButtonStyle{true});
            const QString id = task.id;
            connect(cancel, &QAbstractButton::clicked, this, [this, id] { run(m_session->cancel(id)); });
            column->addWidget(cancel, 0, Qt::AlignLeft);
        }
    } else if (detail.notice) {
        const NativeNotice& notice = *detail.notice;
        QString shown = copy("native.eventMessage");
        if (notice.key == QLatin1String("said") && notice.params.contains(QStringLiteral("line")))
            shown = notice.params.value(QStringLiteral("line"));
        else if (notice.key == QLatin1String("ready") || notice.key == QLatin1String("moves"))
            shown = copy("native.eventReady");
        auto* text = new NativeText(shown, NativeTypography(NativeTextRole::body));
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("events.open.notice"));
        text->setSelectable(true);
        text->setWraps(true);
        column->addWidget(text);
        if (detail.event.unread) {
            auto* read = new NativeButton(copy("native.eventRead"));
            read->setObjectName(QStringLiteral("events.read"));
            read->setStyle(NativeSecondaryActionStyle{});
            const QString id = detail.event.id;
            connect(read, &QAbstractButton::clicked, this, [this, id] { run(m_session->markRead(id)); });
            column->addWidget(read, 0, Qt::AlignLeft);
        }
    }
    return block;
}

void NativeEventsView::rebuild()
{
    m_saveButtons.clear();
    if (m_body) {
        // The old body may hold the control whose click led here: it leaves the page now, dies later.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("events.body"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(m_style.pageInset));
    const bool busy = m_session->busy();

    if (m_session->loading()) {
        auto* skeleton = new NativeSkeleton(copy("native.loading"), 1);
        skeleton->setObjectName(QStringLiteral("events.loading"));
        column->addWidget(skeleton);
    }
    if (m_session->failed()) {
        auto* failure = new QWidget;
        failure->setObjectName(QStringLiteral("events.failure"));
        auto* line = new QHBoxLayout(failure);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new NativeText(copy("native.unavailable"), NativeTypography(NativeTextRole::body)));
        auto* retry = new NativeButton(copy("native.retry"));
        retry->setObjectName(QStringLiteral("events.failure.retry"));
        retry->setStyle(NativeQuietButtonStyle{});
        connect(retry, &QAbstractButton::clicked, this, [this] { run(m_session->load()); });
        line->addWidget(retry);
        line->addStretch(1);
        column->addWidget(failure);
    }
    const auto& selected = m_session->selected();
    if (selected)
        column->addWidget(section(title(selected->event.kind), QStringLiteral("bell"), QStringLiteral("events.open"),
                                  openEvent(*selected)));
    column->addWidget(
        section(copy("native.eventsTitle"), QStringLiteral("bell"), QStringLiteral("events.list"), eventList()));
    const bool proposalOpen = selected && selected->task && selected->task->status == QLatin1String("proposed");
    if (!proposalOpen) {
        auto* add = new QWidget;
        auto* addColumn = new QVBoxLayout(add);
        addColumn->setContentsMargins(0, 0, 0, 0);
        auto* description = new NativeText(copy("tasks.description"),
                                           NativeTypography(NativeTextRole::callout, true, m_style.descriptionPoints));
        description->setWraps(true);
        addColumn->addWidget(description);
        auto* compose = new NativeButton(copy("native.eventAdd"));
        compose->setObjectName(QStringLiteral("events.compose"));
        compose->setSymbol(QStringLiteral("plus"));
        compose->setStyle(PrimaryButtonStyle{});
        connect(compose, &QAbstractButton::clicked, m_session, &NativeEventsSession::startComposing);
        addColumn->addWidget(compose, 0, Qt::AlignLeft);
        column->addWidget(section(copy("native.eventAdd"), QStringLiteral("plus"), QStringLiteral("events.add"), add));
    }
    if (busy) {
        auto* working = new NativeSkeleton(copy("native.loading"), 1);
        working->setObjectName(QStringLiteral("events.working"));
        column->addWidget(working);
    }
    if (m_session->notice() && !m_session->composing()) {
        auto* notice = secondaryText(*m_session->notice(), NativeTextRole::callout);
        notice->setObjectName(QStringLiteral("events.notice"));
        notice->setWraps(true);
        column->addWidget(notice);
    }
    column->addStretch(1);
    m_body->setEnabled(!busy);
    m_page->column()->addWidget(m_body);
    if (m_retry)
        m_retry->setEnabled(!m_session->loading() && !busy);

    if (m_session->composing())
        presentComposer();
    else if (m_composer) {
        m_composer->dismiss();
        m_composer = nullptr;
        m_composerSave = nullptr;
    }
    updateEntryControls();
}

void NativeEventsView::presentComposer()
{
    if (m_composer) {
        // The sheet stays; only its notice and save control follow the session.
        if (auto* failure = m_composer->findChild<QWidget*>(QStringLiteral("events.composer.failure")))
            failure->deleteLater();
        if (m_session->notice()) {
            auto* sheet = qobject_cast<NativeSheet*>(m_composer->sheet());
            auto* failure = new NativeInlineFailure(*m_session->notice());
            failure->setObjectName(QStringLiteral("events.composer.failure"));
            sheet->contentLayout()->addWidget(failure);
        }
        return;
    }
    auto* sheet = new NativeSheet(copy("native.eventAdd"), NativeSheetWidth::standard,
                                  [this] { m_session->setComposing(false); });
    sheet->setObjectName(QStringLiteral("events.composer"));
    sheet->contentLayout()->addWidget(entryEditors(sheet));
    auto* save = new NativeButton(copy("native.eventAdd"));
    save->setObjectName(QStringLiteral("events.composer.save"));
    save->setStyle(PrimaryButtonStyle{});
    connect(save, &QAbstractButton::clicked, this, [this] {
        const QString id = m_session->newID();
        run(m_session->save(id));
    });
    if (auto* footer = sheet->footerLayout())
        footer->addWidget(save);
    else
        sheet->contentLayout()->addWidget(save);
    m_composerSave = save;
    m_composer = NativeSheetHost::present(window(), sheet, false, [this] { m_session->setComposing(false); });
}

void NativeEventsView::updateEntryControls()
{
    for (auto* due : findChildren<QDateTimeEdit*>(QStringLiteral("events.due")))
        if (due->dateTime() != m_session->dueAt()) {
            const QSignalBlocker quiet(due);
            due->setDateTime(m_session->dueAt().toLocalTime());
        }
    if (m_composer)
        for (auto* due : m_composer->findChildren<QDateTimeEdit*>(QStringLiteral("events.due")))
            if (due->dateTime() != m_session->dueAt()) {
                const QSignalBlocker quiet(due);
                due->setDateTime(m_session->dueAt().toLocalTime());
            }
    const bool canSave = m_session->canSave();
    for (const auto& button : m_saveButtons)
        if (button)
            button->setEnabled(canSave);
    if (m_composerSave)
        m_composerSave->setEnabled(canSave && !m_session->busy());
}

} // namespace palvine
