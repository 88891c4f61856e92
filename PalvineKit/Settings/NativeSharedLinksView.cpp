#include "PalvineKit/Settings/NativeSharedLinksView.h"

#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/Endpoints/DirectEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

NativeText* line(const QString& text, NativeTypography typography, QWidget* parent)
{
    auto* label = new NativeText(text, typography, parent);
    label->setWraps(true);
    return label;
}

// The confirmation card: what revoking means, the destructive button and Cancel.
class RevokeConfirmation : public QWidget {
public:
    RevokeConfirmation(std::function<void()> confirm, std::function<void()> cancel)
    {
        setObjectName(QStringLiteral("sharedLinks.confirmation"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        column->addWidget(
            line(NativeCopy::text("e1.revokeLink"), NativeTypography(NativeTextRole::headline, true), this));
        column->addWidget(
            line(NativeCopy::text("e1.revokeHint"), NativeTypography(NativeTextRole::detail, true, 13), this));
        auto* revoke = new NativeButton(NativeCopy::text("e1.revokeLink"), this);
        revoke->setObjectName(QStringLiteral("sharedLinks.confirmRevoke"));
        revoke->setStyle(NativeTertiaryButtonStyle{true});
        connect(revoke, &NativeButton::clicked, this, std::move(confirm));
        auto* dismiss = new NativeButton(NativeCopy::text("shell.cancel"), this);
        dismiss->setObjectName(QStringLiteral("sharedLinks.cancelRevoke"));
        connect(dismiss, &NativeButton::clicked, this, std::move(cancel));
        column->addWidget(revoke);
        column->addWidget(dismiss);
        setFixedWidth(360);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeReadingSurface{20, false}.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
    }
};

} // namespace

NativeSharedLinksView::NativeSharedLinksView(PalvineClient* client, QWidget* parent)
    : NativeSettingsPage(parent), m_client(client), m_content(new QWidget(columnHost()))
{
    setObjectName(QStringLiteral("sharedLinks"));
    setWindowTitle(NativeCopy::text("e1.sharedLinks"));
    column()->addWidget(line(windowTitle(), NativeTypography(NativeTextRole::title, true, 22), columnHost()));
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    m_content->layout()->setSpacing(16);
    column()->addWidget(m_content);
    column()->addStretch(1);
    rebuild();
}

bool NativeSharedLinksView::shareable(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && address.startsWith(QLatin1String("https:"));
}

void NativeSharedLinksView::showEvent(QShowEvent* event)
{
    NativeSettingsPage::showEvent(event);
    load();
}

QCoro::Task<void> NativeSharedLinksView::load()
{
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeSharedLinksView> self(this);
    PalvineClient* client = m_client;
    const QString path = QString::fromLatin1("api/shares/mine");
    const QString method = QString::fromLatin1("GET");
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        answer = co_await client->requestJSON(path, method);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        m_links.clear();
        const QJsonValue links = answer->qt().toObject().value(QString::fromLatin1("links"));
        for (const QJsonValue& link : links.toArray())
            m_links.append(JSONValue(link));
        m_loaded = true;
        m_error.reset();
    } else if (!isCancellation(failure)) {
        m_error = NativeCopy::text("ui.accountLoadFailed");
    }
    m_busy = false;
    rebuild();
}

QCoro::Task<void> NativeSharedLinksView::revoke(QString slug)
{
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<NativeSharedLinksView> self(this);
    PalvineClient* client = m_client;
    std::exception_ptr failure;
    try {
        co_await client->direct().revokeShare(slug);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        const QString key = QString::fromLatin1("slug");
        m_links.removeIf([&slug, &key](const JSONValue& link) { return link[key].string() == slug; });
        m_error.reset();
    } else if (!isCancellation(failure)) {
        m_error = NativeCopy::text("ui.accountActionFailed");
    }
    m_busy = false;
    rebuild();
}

void NativeSharedLinksView::askToRevoke(const JSONValue& record)
{
    m_revoking = record;
    if (m_confirmation)
        return;
    QPointer<NativeSharedLinksView> self(this);
    auto* card = new RevokeConfirmation(
        [self] {
            if (self)
                self->confirmRevoke();
        },
        [self] {
            if (!self)
                return;
            self->m_revoking.reset();
            if (self->m_confirmation)
                static_cast<NativeSheetHost*>(self->m_confirmation.data())->dismiss();
        });
    m_confirmation = NativeSheetHost::present(window(), card, false, [self] {
        if (self)
            self->m_revoking.reset();
    });
}

void NativeSharedLinksView::confirmRevoke()
{
    if (!m_revoking)
        return;
    const QString slug = (*m_revoking)[QStringLiteral("slug")].string();
    m_revoking.reset();
    if (m_confirmation)
        static_cast<NativeSheetHost*>(m_confirmation.data())->dismiss();
    revoke(slug);
}

void NativeSharedLinksView::rebuild()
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
    if (!m_loaded || m_error) {
        auto* retry = new NativeButton(NativeCopy::text("native.retry"), m_content);
        retry->setObjectName(QStringLiteral("sharedLinks.retry"));
        retry->setEnabled(!m_busy);
        connect(retry, &NativeButton::clicked, this, [this] { load(); });
        layout->addWidget(retry);
    }
    if (m_loaded && m_links.isEmpty()) {
        auto* empty = new QWidget(m_content);
        empty->setObjectName(QStringLiteral("sharedLinks.empty"));
        auto* column = new QVBoxLayout(empty);
        column->addWidget(new NativeIllustration(NativeIllustrationName::emptyMemories, 120, false, empty), 0,
                          Qt::AlignHCenter);
        auto* text =
            line(NativeCopy::text("e1.noSharedLinks"), NativeTypography(NativeTextRole::body, true, 14), empty);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        layout->addWidget(empty);
    }
    const QString locale = QLocale::system().name();
    for (const JSONValue& link : std::as_const(m_links)) {
        auto* card = new NativeSettingsGroup(nullptr, nullptr, m_content);
        const QString slug = link[QStringLiteral("slug")].string();
        card->setObjectName(QStringLiteral("sharedLinks.link.") + slug);
        card->content()->setContentsMargins(16, 12, 16, 12);
        card->content()->setSpacing(8);
        card->addRow(
            line(link[QStringLiteral("pet_name")].string(), NativeTypography(NativeTextRole::body, true, 14), card));
        card->addRow(line(NativeDate::text(link[QStringLiteral("published_at")].string(), locale),
                          NativeTypography(NativeTextRole::detail, true, 13), card));
        auto* buttons = new QWidget(card);
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        const QString address = link[QStringLiteral("url")].string();
        if (shareable(address)) {
            // Without a share sheet here, the address goes to the clipboard.
            auto* share = new NativeButton(NativeCopy::text("e1.shareLink"), buttons);
            share->setObjectName(QStringLiteral("sharedLinks.share"));
            share->setSymbol(QStringLiteral("square.and.arrow.up"));
            share->setStyle(NativeSecondaryButtonStyle{});
            connect(share, &NativeButton::clicked, share,
                    [address] { QGuiApplication::clipboard()->setText(address); });
            row->addWidget(share);
        }
        auto* revokeButton = new NativeButton(NativeCopy::text("e1.revokeLink"), buttons);
        revokeButton->setObjectName(QStringLiteral("sharedLinks.revoke"));
        revokeButton->setSymbol(QStringLiteral("link"));
        revokeButton->setStyle(NativeSecondaryButtonStyle{});
        revokeButton->setEnabled(!m_busy);
        connect(revokeButton, &NativeButton::clicked, this, [this, link] { askToRevoke(link); });
        row->addWidget(revokeButton);
        row->addStretch(1);
        card->addRow(buttons);
        layout->addWidget(card);
    }
}

} // namespace palvine
