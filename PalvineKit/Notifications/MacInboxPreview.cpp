#include "PalvineKit/Notifications/MacInboxPreview.h"

#include "PalvineKit/Companion/NativeCompanionBadge.h"
#include "PalvineKit/Notifications/InboxRow.h"
#include "PalvineKit/Notifications/NativePersonAvatar.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/Clock.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace palvine {

namespace {

// A plain button whose whole rectangle takes clicks; its children only draw.
class PlainButton : public QAbstractButton {
public:
    explicit PlainButton(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        for (auto* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

NativeText* colouredText(const QString& text, NativeTextRole role)
{
    return new NativeText(text, NativeTypography(role, true));
}

} // namespace

MacInboxPreviewSkeleton::MacInboxPreviewSkeleton(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewEnvironment::track(this);
}

QSize MacInboxPreviewSkeleton::sizeHint() const
{
    return {300, 3 * 42 + 2 * 12};
}

void MacInboxPreviewSkeleton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NativeCreationStyle::softFill(ViewEnvironment::values(this).scheme));
    for (int i = 0; i < 3; ++i) {
        const double top = i * (42 + 12);
        painter.drawEllipse(QRectF(0, top + 5, 32, 32));
        const double left = 32 + 10;
        const double lines = 10 + 8 + 7;
        const double first = top + (42 - lines) / 2;
        painter.drawRoundedRect(QRectF(left, first, width() - left, 10), 5, 5);
        painter.drawRoundedRect(QRectF(left, first + 18, 100, 7), 3.5, 3.5);
    }
}

MacInboxPreview::MacInboxPreview(PalvineClient* client, MacInboxPreviewStore* store, std::function<void()> close,
                                 std::function<void()> all, bool fixture,
                                 std::optional<QList<MacInboxCompanion>> fixtureCompanions, Companions companions,
                                 QDateTime now, std::shared_ptr<Clock> clock, QWidget* parent)
    : QWidget(parent), m_client(client), m_store(store), m_close(std::move(close)), m_all(std::move(all)),
      m_fixture(fixture), m_fixtureCompanions(std::move(fixtureCompanions)), m_companions(std::move(companions)),
      m_now(std::move(now)), m_clock(clock ? std::move(clock) : Clock::shared())
{
    setObjectName(QStringLiteral("inbox.preview"));
    setFixedWidth(qRound(m_style.width));
    setAttribute(Qt::WA_TranslucentBackground);
    ViewEnvironment::track(this);
    auto* column = new QVBoxLayout(this);
    const int padding = qRound(m_style.padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(qRound(m_style.spacing));

    auto* header = new QHBoxLayout;
    auto* title = colouredText(QString(), NativeTextRole::sidebarTitle);
    title->setObjectName(QStringLiteral("inbox.preview.title"));
    m_count = colouredText(QString(), NativeTextRole::footnote);
    m_count->setObjectName(QStringLiteral("inbox.preview.count"));
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_count);
    column->addLayout(header);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("inbox.preview.list"));
    m_list->setFixedHeight(qRound(m_style.listHeight));
    new QVBoxLayout(m_list);
    m_list->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);

    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("inbox.preview.divider"));
    divider->setAutoFillBackground(false);
    column->addWidget(divider);

    auto* linkContent = new QWidget;
    auto* link = new QHBoxLayout(linkContent);
    const int linkPadding = qRound(m_style.linkPadding);
    link->setContentsMargins(0, linkPadding, 0, linkPadding);
    auto* allText = colouredText(QString(), NativeTextRole::callout);
    link->addWidget(allText);
    link->addStretch(1);
    link->addWidget(new NativeSymbolView(QStringLiteral("chevron.right"), 13, QSizeF(16, 16)));
    auto* allButton = new PlainButton(linkContent);
    allButton->setObjectName(QStringLiteral("inbox.preview.all"));
    connect(allButton, &QAbstractButton::clicked, this, &MacInboxPreview::openAll);
    column->addWidget(allButton);

    if (m_store)
        connect(m_store, &MacInboxPreviewStore::changed, this, [this] {
            rebuild();
            watchBusy();
        });
    if (m_client)
        connect(&m_client->auth(), &AuthSession::userChanged, this, [this] {
            if (isVisible())
                startLoad();
        });
    NativeLanguageModifier::applyNow(this, [this, title, allText, allButton] {
        title->setText(ViewEnvironment::text("mac.toolbar.messages"));
        allText->setText(ViewEnvironment::text("mac.popover.messages.all"));
        allButton->setAccessibleName(ViewEnvironment::text("mac.popover.messages.all"));
        rebuild();
    });
}

bool MacInboxPreview::matchesAccount() const
{
    if (m_fixture)
        return true;
    return m_store && m_store->account() == MacInboxPreviewStore::signedInUser(m_client.data());
}

void MacInboxPreview::openAll()
{
    if (m_close)
        m_close();
    if (m_all)
        m_all();
}

std::optional<MacInboxCompanion> MacInboxPreview::companion(const JSONValue& row) const
{
    const QList<MacInboxCompanion> list = m_fixtureCompanions ? *m_fixtureCompanions
                                          : m_companions      ? m_companions()
                                                              : QList<MacInboxCompanion>();
    const QString petID = row[QStringLiteral("pet_id")].string();
    for (const auto& candidate : list)
        if (candidate.id == petID)
            return candidate;
    return std::nullopt;
}

void MacInboxPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startLoad();
    watchBusy();
}

void MacInboxPreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
    m_slow.cancel();
}

void MacInboxPreview::startLoad()
{
    if (m_fixture || !m_store)
        return;
    const QPointer<MacInboxPreviewStore> store = m_store;
    const QPointer<PalvineClient> client = m_client;
    // The store ends its own load (and clears its flags) even when this run is cancelled.
    m_load.start([store, client](CancellationToken token) -> QCoro::Task<void> {
        if (store)
            co_await store->load(client.data(), token);
    });
}

void MacInboxPreview::watchBusy()
{
    const bool busy = m_store && m_store->busy();
    if (busy == m_lastBusy && m_slow.isRunning())
        return;
    m_lastBusy = busy;
    m_slow.cancel();
    if (!busy || m_fixture || !isVisible())
        return;
    const auto clock = m_clock;
    const QPointer<MacInboxPreviewStore> store = m_store;
    m_slow.start([clock, store](CancellationToken token) -> QCoro::Task<void> {
        co_await clock->sleep(std::chrono::duration_cast<Clock::Duration>(slowAfter), token);
        if (store && store->busy() && !token.isCancelled())
            store->markSlow();
    });
}

QWidget* MacInboxPreview::row(const JSONValue& value)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    const int padding = qRound(m_style.rowPadding);
    line->setContentsMargins(0, padding, 0, padding);
    line->setSpacing(qRound(m_style.spacing));
    const auto who = companion(value);
    QWidget* avatar =
        who ? static_cast<QWidget*>(new NativeCompanionBadge(m_client.data(), who->id, who->name, true, m_style.avatar))
            : new NativePersonAvatar(m_style.avatar);
    avatar->setObjectName(QStringLiteral("inbox.preview.avatar"));
    line->addWidget(avatar, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(qRound(m_style.lineSpacing));
    const QString text = InboxRow::inboxText(value);
    auto* message = new NativeText(who ? who->name + QStringLiteral("\uFF1A") + text : text,
                                   NativeTypography(NativeTextRole::callout, false));
    message->setObjectName(QStringLiteral("inbox.preview.message"));
    message->setTextFormat(Qt::PlainText);
    message->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    message->setWraps(true);
    message->setMaximumHeight(message->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(message);
    auto* time = colouredText(InboxRow::inboxTime(value, m_now), NativeTextRole::footnote);
    time->setObjectName(QStringLiteral("inbox.preview.time"));
    texts->addWidget(time);
    line->addLayout(texts, 1);
    auto* button = new PlainButton(content);
    button->setObjectName(QStringLiteral("inbox.preview.row.") + value[QStringLiteral("id")].string());
    button->setAccessibleName(message->text());
    connect(button, &QAbstractButton::clicked, this, &MacInboxPreview::openAll);
    return button;
}

void MacInboxPreview::rebuild()
{
    const bool matches = matchesAccount();
    const QList<JSONValue> rows = m_store ? m_store->rows() : QList<JSONValue>();
    const bool showCount = matches && !rows.isEmpty();
    m_count->setVisible(showCount);
    m_count->setText(showCount ? NativeCopy::format(QStringLiteral("mac.popover.messages.new"),
                                                    {{QStringLiteral("n"), QString::number(rows.size())}},
                                                    ViewEnvironment::shared().locale())
                               : QString());

    if (m_area) {
        m_area->hide();
        m_area->setParent(nullptr);
        m_area->deleteLater();
    }
    m_area = new QWidget;
    auto* column = new QVBoxLayout(m_area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (matches && m_store && m_store->failed()) {
        const QPointer<MacInboxPreviewStore> store = m_store;
        const QPointer<PalvineClient> client = m_client;
        auto* failure = new NativeInlineFailure(ViewEnvironment::text("mac.popover.messages.failed"),
                                                ViewEnvironment::text("mac.popover.messages.failedHint"),
                                                NativeInlineFailure::Surface::inlineSurface,
                                                [store, client]() -> QCoro::Task<void> {
                                                    if (store)
                                                        co_await store->load(client.data());
                                                });
        failure->setObjectName(QStringLiteral("inbox.preview.failure"));
        column->addWidget(failure);
    } else if (matches && m_store && m_store->loaded()) {
        if (rows.isEmpty()) {
            auto* empty = colouredText(ViewEnvironment::text("mac.inbox.emptyTitle"), NativeTextRole::body);
            empty->setObjectName(QStringLiteral("inbox.preview.empty"));
            column->addWidget(empty);
        }
        for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), m_style.shownRows); ++i)
            column->addWidget(row(rows[i]));
    } else {
        auto* waiting = new QWidget;
        waiting->setObjectName(QStringLiteral("inbox.preview.waiting"));
        auto* stack = new QVBoxLayout(waiting);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(qRound(m_style.spacing));
        stack->addWidget(new MacInboxPreviewSkeleton);
        stack->addWidget(colouredText(ViewEnvironment::text("mac.popover.messages.waiting"), NativeTextRole::callout));
        if (m_store && m_store->slow()) {
            auto* slow = colouredText(ViewEnvironment::text("mac.popover.slow"), NativeTextRole::footnote);
            slow->setObjectName(QStringLiteral("inbox.preview.slow"));
            stack->addWidget(slow);
        }
        column->addWidget(waiting);
    }
    column->addStretch(1);
    m_list->layout()->addWidget(m_area);
}

void MacInboxPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto env = ViewEnvironment::values(this);
    NativeGlassChrome chrome;
    chrome.corner = m_style.corner;
    chrome.shadow = false;
    chrome.paint(painter, QRectF(rect()), env);
    // The divider above the all link, at half strength.
    if (auto* divider = findChild<QWidget*>(QStringLiteral("inbox.preview.divider"))) {
        QColor colour = NativeCreationStyle::divider(env.scheme);
        colour.setAlphaF(colour.alphaF() * 0.5);
        painter.fillRect(divider->geometry(), colour);
    }
}

} // namespace palvine
