#include "PalvineKit/Notifications/MacInboxView.h"

#include "PalvineKit/Companion/NativeCompanionBadge.h"
#include "PalvineKit/Notifications/InboxRow.h"
#include "PalvineKit/Notifications/NativeEventsView.h"
#include "PalvineKit/Notifications/NativePersonAvatar.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Detach.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), ViewEnvironment::shared().locale());
}

// A plain button over drawn content: the whole rectangle takes the click, a picked one is a card.
class CardButton : public QAbstractButton {
public:
    CardButton(QWidget* content, bool card, double corner) : m_card(card), m_corner(corner)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addWidget(content);
        for (auto* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        ViewEnvironment::track(this);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_card)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::card(ViewEnvironment::values(this).scheme));
        painter.drawRoundedRect(QRectF(rect()), m_corner, m_corner);
    }

private:
    bool m_card;
    double m_corner;
};

NativeText* inked(const QString& text, NativeTypography typography,
                  QColor (*colour)(ColorScheme) = &NativeCreationStyle::ink)
{
    typography.colored = false;
    auto* label = new NativeText(text, typography);
    label->setTextFormat(Qt::PlainText);
    label->setForeground([colour](const NativeEnvironmentValues& env) { return colour(env.scheme); });
    return label;
}

} // namespace

MacInboxView::MacInboxView(MacInboxModel model, QString petID, std::function<void()> close,
                           std::optional<QList<JSONValue>> seeded,
                           std::optional<QList<MacInboxCompanion>> seededCompanions, QDateTime now, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_petID(std::move(petID)), m_close(std::move(close)),
      m_seeded(std::move(seeded)), m_seededCompanions(std::move(seededCompanions)), m_now(std::move(now)),
      m_outer(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("inbox.window"));
    ViewEnvironment::track(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    rebuild();
    NativeLanguageModifier::apply(this, [this] { rebuild(); });
}

QString MacInboxView::rawValue(Filter filter)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("all");
    case Filter::said:
        return QStringLiteral("said");
    case Filter::ready:
        return QStringLiteral("ready");
    case Filter::reminders:
        return QStringLiteral("reminders");
    }
    return {};
}

QString MacInboxView::identity(const JSONValue& row)
{
    return row[QStringLiteral("id")].string();
}

std::optional<QString> MacInboxView::readPath(const JSONValue& row)
{
    static const QRegularExpression pattern(QStringLiteral("\\A/api/notifications/[A-Za-z0-9_:-]{1,128}/read\\z"));
    const QString decoded = QUrl::fromPercentEncoding(row[QStringLiteral("read_path")].string().toUtf8());
    if (!pattern.match(decoded).hasMatch())
        return std::nullopt;
    return decoded.mid(1);
}

QList<JSONValue> MacInboxView::visibleRows() const
{
    QList<JSONValue> visible;
    for (const JSONValue& row : m_rows) {
        const bool ready = row[QStringLiteral("kind")].string() == QLatin1String("ready");
        if (m_filter == Filter::said && ready)
            continue;
        if (m_filter == Filter::ready && !ready)
            continue;
        visible << row;
    }
    return visible;
}

std::optional<JSONValue> MacInboxView::chosenRow() const
{
    const QList<JSONValue> visible = visibleRows();
    if (visible.isEmpty())
        return std::nullopt;
    if (m_chosenID)
        for (const JSONValue& row : visible)
            if (identity(row) == *m_chosenID)
                return row;
    return visible.first();
}

int MacInboxView::unreadCount() const
{
    int count = 0;
    for (const JSONValue& row : m_rows)
        if (!m_readIDs.contains(identity(row)) && !row[QStringLiteral("read")].boolean())
            ++count;
    return count;
}

std::optional<MacInboxCompanion> MacInboxView::companion(const JSONValue& row) const
{
    const QList<MacInboxCompanion> list = m_seededCompanions   ? *m_seededCompanions
                                          : m_model.companions ? m_model.companions()
                                                               : QList<MacInboxCompanion>();
    const QString petID = row[QStringLiteral("pet_id")].string();
    for (const auto& candidate : list)
        if (candidate.id == petID)
            return candidate;
    return std::nullopt;
}

void MacInboxView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    if (m_seeded) {
        m_rows = *m_seeded;
        m_loaded = true;
        rebuild();
        return;
    }
    m_start.start([this](TaskRun run) -> QCoro::Task<void> { co_await run(load(run.token())); });
}

void MacInboxView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto scheme = ViewEnvironment::values(this).scheme;
    painter.fillRect(rect(), NativeCreationStyle::canvas(scheme));
    QColor line = NativeCreationStyle::divider(scheme);
    line.setAlphaF(line.alphaF() * 0.5);
    if (m_headerBar)
        painter.fillRect(QRect(0, m_headerBar->geometry().bottom() + 1, width(), 1), line);
    if (m_content)
        if (auto* divider = m_content->findChild<QWidget*>(QStringLiteral("inbox.divider")))
            painter.fillRect(QRect(divider->mapTo(this, QPoint(0, 0)), divider->size()), line);
}

void MacInboxView::run(QCoro::Task<void> task)
{
    detach(std::move(task));
}

QCoro::Task<void> MacInboxView::load(CancellationToken token)
{
    if (m_busy || !m_model.client)
        co_return;
    const QPointer<MacInboxView> self(this);
    const QPointer<PalvineClient> client = m_model.client;
    m_busy = true;
    rebuild();
    std::exception_ptr failed;
    bool offered = true;
    JSONValue answer;
    try {
        const NativeCapabilities capabilities = co_await client->capabilities(token);
        offered = capabilities.features.accountNotifications.value_or(false);
        if (offered && client) {
            QMap<QString, QString> query;
            query.insert(QString::fromLatin1("locale"), ViewEnvironment::shared().locale());
            answer = co_await client->requestJSON(QString::fromLatin1("api/native/v1/account/notifications"),
                                                  QString::fromLatin1("GET"), std::nullopt, query, token);
        }
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self)
        co_return;
    if (failed) {
        if (!isCancellation(failed)) {
            m_failed = true;
            m_loaded = true;
        }
    } else if (!offered) {
        m_supported = false;
        m_loaded = true;
    } else if (!token.isCancelled()) {
        m_rows = answer[QString::fromLatin1("notifications")].array();
        m_loaded = true;
        m_failed = false;
    }
    m_busy = false;
    rebuild();
}

QCoro::Task<bool> MacInboxView::markRead(JSONValue row)
{
    const auto path = readPath(row);
    const QPointer<PalvineClient> client = m_model.client;
    if (!path || !client)
        co_return false;
    try {
        co_await client->requestJSON(*path, QString::fromLatin1("POST"), JSONValue(JSONValue::Object{}));
    } catch (...) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> MacInboxView::readAll()
{
    const QPointer<MacInboxView> self(this);
    const auto refresh = m_model.refreshWidgetSnapshot;
    m_busy = true;
    rebuild();
    const QList<JSONValue> rows = visibleRows();
    for (const JSONValue& row : rows) {
        if (!self)
            co_return;
        if (m_readIDs.contains(identity(row)))
            continue;
        const bool marked = co_await markRead(row);
        if (!self)
            co_return;
        if (marked)
            m_readIDs.insert(identity(row));
        else
            m_failed = true;
    }
    QList<JSONValue> kept;
    for (const JSONValue& row : m_rows)
        if (!m_readIDs.contains(identity(row)))
            kept << row;
    m_rows = kept;
    m_chosenID.reset();
    rebuild();
    if (refresh)
        co_await refresh();
    if (!self)
        co_return;
    m_busy = false;
    rebuild();
}

QCoro::Task<void> MacInboxView::open(JSONValue row)
{
    const QPointer<MacInboxView> self(this);
    const JSONValue target = row[QStringLiteral("target")];
    const bool ready = row[QStringLiteral("kind")].string() == QLatin1String("ready");
    if (ready || target[QStringLiteral("type")].string() != QLatin1String("companion")) {
        if (m_model.setUpdateTarget)
            m_model.setUpdateTarget(target);
        if (m_close)
            m_close();
        co_return;
    }
    const auto openNoteChat = m_model.openNoteChat;
    const auto close = m_close;
    m_busy = true;
    rebuild();
    bool opened = false;
    if (openNoteChat) {
        const QString petID = row[QStringLiteral("pet_id")].string();
        const QString id = identity(row);
        opened = co_await openNoteChat(petID, id);
    }
    if (self) {
        if (opened)
            m_readIDs.insert(identity(row));
        m_busy = false;
        rebuild();
    }
    if (close)
        close();
}

void MacInboxView::openRoom(const MacInboxCompanion& companion)
{
    if (m_model.setUpdateTarget)
        m_model.setUpdateTarget(
            JSONValue(JSONValue::Object{{QStringLiteral("type"), JSONValue(QStringLiteral("companion"))},
                                        {QStringLiteral("pet_id"), JSONValue(companion.id)}}));
    if (m_close)
        m_close();
}

void MacInboxView::chooseFilter(Filter filter)
{
    m_filter = filter;
    m_chosenID.reset();
    rebuild();
}

void MacInboxView::pick(const JSONValue& row)
{
    m_chosenID = identity(row);
    rebuild();
}

QWidget* MacInboxView::avatar(const std::optional<MacInboxCompanion>& companion, double size)
{
    if (companion)
        return new NativeCompanionBadge(m_model.client.data(), companion->id, companion->name, true, size);
    return new NativePersonAvatar(size);
}

QWidget* MacInboxView::header()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("inbox.header"));
    bar->setFixedHeight(qRound(m_style.headerHeight));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(qRound(m_style.headerLeading), 0, qRound(m_style.headerTrailing), 0);
    row->setSpacing(qRound(m_style.headerSpacing));
    auto* title = inked(copy("native.eventsTitle"),
                        NativeTypography(NativeTextRole::pageTitle, false, m_style.titlePoints, QFont::Bold));
    title->setObjectName(QStringLiteral("inbox.title"));
    row->addWidget(title);
    const int unread = unreadCount();
    if (unread >= 1) {
        QString text = copy("mac.inbox.unread");
        text.replace(QStringLiteral("%d"), QString::number(unread));
        auto* badge = inked(text, NativeTypography(NativeTextRole::footnote, false, std::nullopt, QFont::Bold),
                            &NativeCreationStyle::warmRed);
        badge->setObjectName(QStringLiteral("inbox.unread"));
        row->addWidget(badge);
    }
    row->addStretch(1);
    for (const Filter filter : {Filter::all, Filter::said, Filter::ready, Filter::reminders}) {
        const QString raw = rawValue(filter);
        auto* chip = new NativeButton(
            NativeCopy::text(QStringLiteral("mac.inbox.filter.") + raw, ViewEnvironment::shared().locale()));
        chip->setObjectName(QStringLiteral("inbox.filter.") + raw);
        chip->setCheckable(true);
        chip->setChecked(filter == m_filter);
        chip->setStyle(NativeNavigationButtonStyle{filter == m_filter});
        connect(chip, &QAbstractButton::clicked, this, [this, filter] { chooseFilter(filter); });
        row->addWidget(chip);
    }
    if (m_filter != Filter::reminders && unread >= 1) {
        auto* all = new NativeButton(copy("mac.inbox.readAll"));
        all->setObjectName(QStringLiteral("inbox.readAll"));
        all->setStyle(NativeQuietButtonStyle{});
        all->setEnabled(!m_busy);
        connect(all, &QAbstractButton::clicked, this, [this] { run(readAll()); });
        row->addWidget(all);
    }
    auto* done = new NativeButton(copy("shell.done"));
    done->setObjectName(QStringLiteral("inbox.done"));
    done->setStyle(PrimaryButtonStyle{});
    done->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(done, &QAbstractButton::clicked, this, [this] {
        if (m_close)
            m_close();
    });
    row->addWidget(done);
    return bar;
}

QWidget* MacInboxView::rowCard(const JSONValue& value, bool picked, bool read)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const auto who = companion(value);
    line->addWidget(avatar(who, m_style.rowAvatar), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading =
        inked(InboxRow::inboxTitle(value, who ? std::optional(who->name) : std::nullopt),
              NativeTypography(NativeTextRole::callout, false, std::nullopt, read ? QFont::Normal : QFont::Bold));
    heading->setObjectName(QStringLiteral("inbox.row.title"));
    texts->addWidget(heading);
    auto* body = inked(InboxRow::inboxText(value), NativeTypography(NativeTextRole::footnote, false),
                       &NativeCreationStyle::mutedInk);
    body->setMaximumHeight(body->fontMetrics().lineSpacing() * 2 + 2);
    body->setWraps(true);
    texts->addWidget(body);
    line->addLayout(texts, 1);
    auto* time = inked(InboxRow::inboxTime(value, m_now), NativeTypography(NativeTextRole::footnote, false),
                       &NativeCreationStyle::faintInk);
    line->addWidget(time, 0, Qt::AlignTop);
    auto* button = new CardButton(content, picked, 16);
    button->setObjectName(QStringLiteral("inbox.row.") + identity(value));
    button->setAccessibleName(heading->text());
    connect(button, &QAbstractButton::clicked, this, [this, row = value] { pick(row); });
    return button;
}

QWidget* MacInboxView::list()
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    const int inset = qRound(m_style.listInset);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(qRound(m_style.listSpacing));
    const QList<JSONValue> visible = visibleRows();
    if (m_busy && !m_loaded) {
        auto* skeleton = new NativeSkeleton(copy("native.loading"), 3);
        skeleton->setObjectName(QStringLiteral("inbox.loading"));
        column->addWidget(skeleton);
    } else if (m_failed) {
        auto* failure = new NativeInlineFailure(copy("e1.tryUnavailable"), std::nullopt,
                                                NativeInlineFailure::Surface::inlineSurface,
                                                [self = QPointer<MacInboxView>(this)]() -> QCoro::Task<void> {
                                                    if (self)
                                                        co_await self->load();
                                                });
        failure->setObjectName(QStringLiteral("inbox.failure"));
        column->addWidget(failure);
    } else if (visible.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("inbox.empty"));
        auto* lines = new QVBoxLayout(empty);
        lines->setContentsMargins(20, 20, 20, 20);
        lines->setSpacing(6);
        lines->addWidget(new NativeText(copy("mac.inbox.emptyTitle"), NativeTypography(NativeTextRole::headline)));
        auto* body = inked(copy("mac.inbox.emptyBody"), NativeTypography(NativeTextRole::callout, false),
                           &NativeCreationStyle::mutedInk);
        body->setWraps(true);
        lines->addWidget(body);
        column->addWidget(empty);
    }
    const auto chosen = chosenRow();
    std::optional<bool> previousToday;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const JSONValue& row = visible[i];
        const bool today = InboxRow::inboxIsToday(row, m_now);
        if (i == 0 || previousToday != today) {
            auto* heading = inked(copy(today ? "mac.mem.today" : "mac.inbox.earlier"),
                                  NativeTypography(NativeTextRole::footnote, false, std::nullopt, QFont::Bold),
                                  &NativeCreationStyle::faintInk);
            heading->setObjectName(QStringLiteral("inbox.section"));
            heading->setContentsMargins(12, i == 0 ? 8 : 14, 12, 4);
            column->addWidget(heading);
        }
        previousToday = today;
        const bool picked = chosen && identity(*chosen) == identity(row);
        const bool read = m_readIDs.contains(identity(row)) || row[QStringLiteral("read")].boolean();
        column->addWidget(rowCard(row, picked, read));
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inbox.list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(host);
    scroll->viewport()->setAutoFillBackground(false);
    host->setAutoFillBackground(false);
    scroll->setFixedWidth(qRound(m_style.listWidth));
    return scroll;
}

QWidget* MacInboxView::detail(const JSONValue& row)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(qRound(m_style.detailHorizontal), qRound(m_style.detailVertical),
                               qRound(m_style.detailHorizontal), qRound(m_style.detailVertical));
    column->setSpacing(qRound(m_style.detailSpacing));
    const auto who = companion(row);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(14);
    heading->addWidget(avatar(who, m_style.detailAvatar));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = inked(InboxRow::inboxTitle(row, who ? std::optional(who->name) : std::nullopt),
                       NativeTypography(NativeTextRole::pageTitle, false, m_style.titlePoints, QFont::Bold));
    name->setObjectName(QStringLiteral("inbox.detail.title"));
    names->addWidget(name);
    names->addWidget(inked(InboxRow::inboxTime(row, m_now), NativeTypography(NativeTextRole::callout, false),
                           &NativeCreationStyle::mutedInk));
    heading->addLayout(names, 1);
    column->addLayout(heading);

    auto* card = new CardButton(new QWidget, true, m_style.cardCorner);
    card->setEnabled(false);
    auto* body = inked(InboxRow::inboxText(row), NativeTypography(NativeTextRole::body, false, m_style.bodyPoints));
    body->setObjectName(QStringLiteral("inbox.detail.body"));
    body->setWraps(true);
    body->setSelectable(true);
    body->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    card->layout()->setContentsMargins(20, 18, 20, 18);
    card->layout()->addWidget(body);
    card->setEnabled(true);
    column->addWidget(card);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    const JSONValue target = row[QStringLiteral("target")];
    if (!target.isNull()) {
        QString title = copy("e1.openNotification");
        if (who) {
            title = copy("mac.inbox.reply");
            title.replace(QStringLiteral("%@"), who->name);
        }
        auto* openButton = new NativeButton(title);
        openButton->setObjectName(QStringLiteral("inbox.detail.open"));
        openButton->setStyle(PrimaryButtonStyle{});
        openButton->setEnabled(!m_busy);
        connect(openButton, &QAbstractButton::clicked, this, [this, row] { run(open(row)); });
        actions->addWidget(openButton);
    }
    if (who) {
        auto* room = new NativeButton(copy("mac.inbox.room"));
        room->setObjectName(QStringLiteral("inbox.detail.room"));
        room->setStyle(NativeSecondaryButtonStyle{});
        room->setEnabled(!m_busy);
        connect(room, &QAbstractButton::clicked, this, [this, companion = *who] { openRoom(companion); });
        actions->addWidget(room);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inbox.detail"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(host);
    scroll->viewport()->setAutoFillBackground(false);
    host->setAutoFillBackground(false);
    return scroll;
}

void MacInboxView::showDetail()
{
    // Showing a row marks it read, once per shown row; another row cancels the former mark.
    const auto chosen = chosenRow();
    const std::optional<QString> id = chosen ? std::optional(identity(*chosen)) : std::nullopt;
    if (id == m_shownID)
        return;
    m_shownID = id;
    m_mark.cancel();
    if (!chosen || m_seeded || m_readIDs.contains(*id))
        return;
    m_mark.start([this, row = *chosen](TaskRun run) -> QCoro::Task<void> {
        const bool marked = co_await run(markRead(row));
        if (!marked)
            co_return;
        m_readIDs.insert(identity(row));
        rebuild();
        const auto refresh = m_model.refreshWidgetSnapshot;
        if (refresh)
            co_await run(refresh());
    });
}

void MacInboxView::rebuild()
{
    for (QWidget* old : {m_headerBar, m_content})
        if (old) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
    m_headerBar = header();
    m_outer->addWidget(m_headerBar);
    if (m_filter == Filter::reminders || !m_supported) {
        // The events page keeps its own state: it is made once per showing of the reminders view.
        auto* events = findChild<NativeEventsView*>(QStringLiteral("events.page"), Qt::FindDirectChildrenOnly);
        if (!events) {
            const auto refreshReplies = m_model.refreshReplyHistory;
            const QString petID = m_petID;
            events = new NativeEventsView(m_model.client.data(), m_petID, std::nullopt, m_model.widgets, false,
                                          [refreshReplies, petID]() -> QCoro::Task<void> {
                                              if (refreshReplies)
                                                  co_await refreshReplies(petID);
                                          });
            m_outer->addWidget(events, 1);
        }
        events->show();
        m_content = nullptr;
        m_shownID.reset();
        m_mark.cancel();
        m_outer->removeWidget(events);
        m_outer->addWidget(events, 1);
        return;
    }
    if (auto* events = findChild<NativeEventsView*>(QStringLiteral("events.page"), Qt::FindDirectChildrenOnly)) {
        events->setParent(nullptr);
        events->deleteLater();
    }
    m_content = new QWidget;
    auto* panes = new QHBoxLayout(m_content);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(list());
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setObjectName(QStringLiteral("inbox.divider"));
    panes->addWidget(divider);
    const auto chosen = chosenRow();
    if (chosen)
        panes->addWidget(detail(*chosen), 1);
    else
        panes->addStretch(1);
    m_outer->addWidget(m_content, 1);
    if (isVisible() || m_started)
        showDetail();
}

} // namespace palvine
