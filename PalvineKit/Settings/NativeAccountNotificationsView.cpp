#include "PalvineKit/Settings/NativeAccountNotificationsView.h"

#include "PalvineKit/Settings/NativeNotificationPreferences.h"
#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/Settings/NativeSettingsRow.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace palvine {

namespace {

NativeText* line(const QString& text, NativeTypography typography, QWidget* parent)
{
    auto* label = new NativeText(text, typography, parent);
    label->setWraps(true);
    return label;
}

} // namespace

NativeAccountNotificationsView::NativeAccountNotificationsView(PalvineClient* client, Open open, QWidget* parent)
    : NativeSettingsPage(parent), m_client(client), m_open(std::move(open)), m_content(new QWidget(columnHost()))
{
    setObjectName(QStringLiteral("accountNotifications"));
    setWindowTitle(NativeCopy::text("native.notifications"));
    column()->addWidget(line(windowTitle(), NativeTypography(NativeTextRole::title, true, 22), columnHost()));
    auto* settings = new NativeSettingsGroup(nullptr, nullptr, columnHost());
    auto* link = NativeSettingsRow::navigationRow(NativeCopy::text("e1.notificationSettings"), std::nullopt,
                                                  NativeIllustrationName::reminders);
    link->setObjectName(QStringLiteral("accountNotifications.settings"));
    connect(link, &NativeSettingsRow::clicked, this, [this] {
        auto* stack = qobject_cast<NativeNavigationStack*>(parentWidget());
        if (!stack)
            return;
        auto* page = new NativeSettingsPage;
        page->setObjectName(QStringLiteral("accountNotifications.preferences"));
        page->column()->addWidget(line(NativeCopy::text("e1.notificationSettings"),
                                       NativeTypography(NativeTextRole::title, true, 22), page->columnHost()));
        page->column()->addWidget(new NativeNotificationPreferences(m_client, nullptr, page->columnHost()));
        page->column()->addStretch(1);
        stack->push(page);
    });
    settings->addRow(link);
    column()->addWidget(settings);
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    m_content->layout()->setSpacing(16);
    column()->addWidget(m_content);
    column()->addStretch(1);
    rebuild();
}

bool NativeAccountNotificationsView::isReadPath(const QString& path)
{
    static const QRegularExpression pattern(QStringLiteral("\\A/api/notifications/[A-Za-z0-9_-]{1,128}/read\\z"));
    return pattern.match(path).hasMatch();
}

void NativeAccountNotificationsView::showEvent(QShowEvent* event)
{
    NativeSettingsPage::showEvent(event);
    load();
}

QCoro::Task<void> NativeAccountNotificationsView::load()
{
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeAccountNotificationsView> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    bool offered = false;
    try {
        const NativeCapabilities capabilities = co_await client->capabilities();
        offered = capabilities.features.accountNotifications.value_or(false);
        if (offered) {
            QMap<QString, QString> query;
            query.insert(QString::fromLatin1("locale"), NativeCopy::locale());
            const QString path = QString::fromLatin1("api/native/v1/account/notifications");
            const QString method = QString::fromLatin1("GET");
            const std::optional<JSONValue> noBody;
            answer = co_await client->requestJSON(path, method, noBody, query);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (!isCancellation(failure))
            m_error = NativeCopy::text("ui.accountLoadFailed");
    } else if (!offered) {
        m_loaded = true;
    } else {
        m_supported = true;
        m_rows.clear();
        for (const QJsonValue& row : answer->qt().toObject().value(QString::fromLatin1("notifications")).toArray())
            m_rows.append(JSONValue(row));
        m_loaded = true;
        m_error.reset();
    }
    m_busy = false;
    rebuild();
}

void NativeAccountNotificationsView::openTarget(const JSONValue& row)
{
    if (m_open && m_open(row[QStringLiteral("target")]))
        return;
    m_error = NativeCopy::text("e1.tryUnavailable");
    rebuild();
}

QCoro::Task<void> NativeAccountNotificationsView::markRead(JSONValue row)
{
    const QString readPath = row[QString::fromLatin1("read_path")].string();
    if (m_busy || !isReadPath(readPath))
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeAccountNotificationsView> self(this);
    PalvineClient* client = m_client;
    const QString path = readPath.mid(1);
    const QString method = QString::fromLatin1("POST");
    const JSONValue empty = JSONValue(JSONValue::Object());
    std::exception_ptr failure;
    try {
        co_await client->requestJSON(path, method, empty);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // Rows without an id are all "null" alike: only the row that was marked goes.
        const JSONValue id = row[QString::fromLatin1("id")];
        if (id.isNull())
            m_rows.removeOne(row);
        else
            m_rows.removeIf([&id](const JSONValue& other) { return other[QString::fromLatin1("id")] == id; });
        m_error.reset();
    } else if (!isCancellation(failure)) {
        m_error = NativeCopy::text("ui.accountActionFailed");
    }
    m_busy = false;
    rebuild();
}

void NativeAccountNotificationsView::rebuild()
{
    QLayout* layout = m_content->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_error)
        layout->addWidget(new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                                  {}, m_content));
    if (m_busy)
        layout->addWidget(new NativeSkeleton(NativeCopy::text("native.loading"), 1, m_content));
    if (m_supported && m_loaded && m_rows.isEmpty()) {
        auto* empty =
            line(NativeCopy::text("e1.noNotifications"), NativeTypography(NativeTextRole::body, true, 14), m_content);
        empty->setObjectName(QStringLiteral("accountNotifications.empty"));
        layout->addWidget(empty);
    }
    const QString locale = QLocale::system().name();
    for (const JSONValue& row : std::as_const(m_rows)) {
        auto* card = new NativeSettingsGroup(nullptr, nullptr, m_content);
        card->setObjectName(QStringLiteral("accountNotifications.row"));
        card->content()->setContentsMargins(16, 12, 16, 12);
        card->content()->setSpacing(8);
        const QString body = row[QStringLiteral("body")].string();
        card->addRow(line(body.isEmpty() ? NativeCopy::text("native.eventMessage") : body,
                          NativeTypography(NativeTextRole::body, true, 14), card));
        card->addRow(line(NativeDate::text(row[QStringLiteral("occurred_at")].string(), locale),
                          NativeTypography(NativeTextRole::detail, true, 13), card));
        auto* actions = new QWidget(card);
        auto* buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        if (!row[QStringLiteral("target")].isNull()) {
            auto* openButton = new NativeButton(NativeCopy::text("e1.openNotification"), actions);
            openButton->setObjectName(QStringLiteral("accountNotifications.open"));
            openButton->setStyle(NativeSecondaryButtonStyle{});
            openButton->setEnabled(!m_busy);
            connect(openButton, &NativeButton::clicked, this, [this, row] { openTarget(row); });
            buttons->addWidget(openButton);
        }
        auto* read = new NativeButton(NativeCopy::text("native.eventRead"), actions);
        read->setObjectName(QStringLiteral("accountNotifications.read"));
        read->setStyle(NativeSecondaryButtonStyle{});
        read->setEnabled(!m_busy);
        connect(read, &NativeButton::clicked, this, [this, row] { markRead(row); });
        buttons->addWidget(read);
        buttons->addStretch(1);
        card->addRow(actions);
        layout->addWidget(card);
    }
    auto* retry = new NativeButton(NativeCopy::text("native.retry"), m_content);
    retry->setObjectName(QStringLiteral("accountNotifications.retry"));
    retry->setEnabled(!m_busy);
    connect(retry, &NativeButton::clicked, this, [this] { load(); });
    layout->addWidget(retry);
}

} // namespace palvine
