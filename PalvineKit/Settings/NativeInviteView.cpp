#include "PalvineKit/Settings/NativeInviteView.h"

#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/Settings/NativeSharedLinksView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace palvine {

namespace {

NativeText* line(const QString& text, NativeTypography typography, QWidget* parent)
{
    auto* label = new NativeText(text, typography, parent);
    label->setWraps(true);
    return label;
}

NativeTypography bodyText()
{
    return NativeTypography(NativeTextRole::body, true, 14);
}

NativeTypography detailText()
{
    return NativeTypography(NativeTextRole::detail, true, 13);
}

QStringList texts(const JSONValue& list)
{
    QStringList result;
    for (const QJsonValue& item : list.qt().toArray())
        result.append(item.isString() ? item.toString() : QString());
    return result;
}

NativeSettingsGroup* card(const QString& title, QWidget* parent)
{
    auto* group =
        title.isEmpty() ? new NativeSettingsGroup(nullptr, nullptr, parent) : new NativeSettingsGroup(title, parent);
    group->content()->setContentsMargins(16, 12, 16, 12);
    group->content()->setSpacing(8);
    return group;
}

} // namespace

NativeInviteView::NativeInviteView(PalvineClient* client, QWidget* parent)
    : NativeSettingsPage(parent), m_client(client), m_content(new QWidget(columnHost()))
{
    setObjectName(QStringLiteral("invite"));
    setWindowTitle(NativeCopy::text("e1.invite"));
    column()->addWidget(line(windowTitle(), NativeTypography(NativeTextRole::title, true, 22), columnHost()));
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    m_content->layout()->setSpacing(16);
    column()->addWidget(m_content);
    column()->addStretch(1);
    rebuild();
}

qint64 NativeInviteView::count(const JSONValue& number)
{
    if (!number.qt().isDouble())
        return 0;
    const double value = std::trunc(number.qt().toDouble());
    // Beyond this a double no longer converts safely to a 64-bit integer.
    constexpr double limit = 9.0e18;
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return 0;
    return static_cast<qint64>(value);
}

void NativeInviteView::showEvent(QShowEvent* event)
{
    NativeSettingsPage::showEvent(event);
    load();
}

QCoro::Task<void> NativeInviteView::load()
{
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeInviteView> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        const NativeCapabilities capabilities = co_await client->capabilities();
        if (!capabilities.features.inviteInfo.value_or(false))
            throw PalvineError::invalidResponse();
        QMap<QString, QString> query;
        query.insert(QString::fromLatin1("locale"), NativeCopy::locale());
        const QString path = QString::fromLatin1("api/native/v1/account/invite");
        const QString method = QString::fromLatin1("GET");
        const std::optional<JSONValue> noBody;
        answer = co_await client->requestJSON(path, method, noBody, query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        m_value = *answer;
        m_error.reset();
    } else if (!isCancellation(failure)) {
        m_error = NativeCopy::text("ui.accountLoadFailed");
    }
    m_busy = false;
    rebuild();
}

void NativeInviteView::rebuild()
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
    if (m_value.isNull() || m_error) {
        auto* retry = new NativeButton(NativeCopy::text("native.retry"), m_content);
        retry->setObjectName(QStringLiteral("invite.retry"));
        retry->setEnabled(!m_busy);
        connect(retry, &NativeButton::clicked, this, [this] { load(); });
        layout->addWidget(retry);
    }
    if (m_value.isNull())
        return;
    const JSONValue display = m_value[QStringLiteral("display")];
    const JSONValue labels = display[QStringLiteral("labels")];
    const auto label = [&labels](const char* key) { return labels[QString::fromLatin1(key)].string(); };

    auto* link = card(QString(), m_content);
    link->setObjectName(QStringLiteral("invite.link"));
    link->addRow(line(label("title"), bodyText(), link));
    link->addRow(line(label("description"), detailText(), link));
    const QString address = m_value[QStringLiteral("link")].string();
    if (NativeSharedLinksView::shareable(address)) {
        // Without a share sheet here, the link goes to the clipboard.
        auto* share = new NativeButton(label("share"), link);
        share->setObjectName(QStringLiteral("invite.share"));
        share->setSymbol(QStringLiteral("square.and.arrow.up"));
        share->setStyle(NativeSecondaryButtonStyle{});
        connect(share, &NativeButton::clicked, share, [address] { QGuiApplication::clipboard()->setText(address); });
        link->addRow(share);
    } else {
        link->addRow(line(NativeCopy::text("e1.inviteNotReady"), detailText(), link));
    }
    layout->addWidget(link);

    auto* rules = card(label("rulesTitle"), m_content);
    rules->setObjectName(QStringLiteral("invite.rules"));
    for (const QString& rule : texts(labels[QStringLiteral("rules")]))
        rules->addRow(line(rule, bodyText(), rules));
    rules->addRow(line(label("finePrint"), detailText(), rules));
    layout->addWidget(rules);

    const JSONValue progress = display[QStringLiteral("progress")];
    const QLocale numbers = QLocale::system();
    auto* progressCard = card(label("progressTitle"), m_content);
    progressCard->setObjectName(QStringLiteral("invite.progress"));
    for (const char* key : {"joined", "held"}) {
        auto* row =
            line(label(key) + QStringLiteral(" · ") + numbers.toString(count(progress[QString::fromLatin1(key)])),
                 bodyText(), progressCard);
        row->setObjectName(QStringLiteral("invite.") + QString::fromLatin1(key));
        progressCard->addRow(row);
    }
    progressCard->addRow(line(label("rewardsValue"), bodyText(), progressCard));
    for (const QString& invite : texts(display[QStringLiteral("invites")]))
        progressCard->addRow(line(invite, detailText(), progressCard));
    const QString own = display[QStringLiteral("own")].string();
    if (!own.isEmpty())
        progressCard->addRow(line(own, detailText(), progressCard));
    layout->addWidget(progressCard);
}

} // namespace palvine
