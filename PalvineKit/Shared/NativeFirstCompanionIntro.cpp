#include "PalvineKit/Shared/NativeFirstCompanionIntro.h"

#include "PalvineKit/Shared/NativeCachedAsyncImage.h"
#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Catalogue/NativeCatalogOrder.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/Endpoints/CatalogueEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// A plain button around a card: the whole card takes the click.
class CardButton : public QAbstractButton {
public:
    explicit CardButton(QWidget* card)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(card);
        for (auto* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

NativeFirstCompanionIntro::NativeFirstCompanionIntro(PalvineClient* client,
                                                     std::function<void(std::optional<QString>)> meet,
                                                     std::function<void()> create, QWidget* parent)
    : QWidget(parent), m_client(client), m_meet(std::move(meet)), m_create(std::move(create)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("home.firstCompanion"));
    ViewEnvironment::track(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    NativeLanguageModifier::apply(this, [this] {
        if (m_failure)
            m_failure = ViewEnvironment::text("plaza.error");
        rebuild();
    });
}

void NativeFirstCompanionIntro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_load.start([this](TaskRun run) -> QCoro::Task<void> { co_await run(load(run.token())); });
}

void NativeFirstCompanionIntro::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
}

QCoro::Task<void> NativeFirstCompanionIntro::load(CancellationToken token)
{
    const QPointer<NativeFirstCompanionIntro> self(this);
    const QPointer<PalvineClient> client = m_client;
    if (!client)
        co_return;
    std::exception_ptr failed;
    QList<CatalogTemplate> templates;
    try {
        templates = co_await client->catalogue().templates(token);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self || token.isCancelled())
        co_return;
    if (failed) {
        if (isCancellation(failed))
            co_return;
        m_failure = ViewEnvironment::text("plaza.error");
    } else {
        m_officials = NativeCatalogOrder::home(templates, {}, std::nullopt);
        m_failure.reset();
    }
    rebuild();
}

QWidget* NativeFirstCompanionIntro::officialCard(const CatalogTemplate& official)
{
    auto* card = new NativeUICard;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(qRound(m_style.spacing));
    const QString account = m_client && m_client->auth().user() ? m_client->auth().user()->id : QString();
    const QString cover = official.coverUrl.value_or(QString());
    std::optional<QUrl> address;
    if (!cover.isEmpty() && m_client)
        address = m_client->configuration().baseURL().resolved(QUrl(cover));
    NativeMediaResolver media = m_client ? m_client->media() : NativeMediaResolver();
    auto* picture = new NativeCachedAsyncImage(media, address, account);
    picture->setObjectName(QStringLiteral("home.official.cover"));
    picture->setFixedSize(qRound(m_style.coverWidth), qRound(m_style.coverHeight));
    line->addWidget(picture);
    const char* key = official.isPerson() ? "adopt.detail.meet" : "adopt.shelf.card_go";
    auto* title =
        new NativeText(NativeCopy::format(QString::fromLatin1(key), {{QStringLiteral("name"), official.displayName}},
                                          ViewEnvironment::shared().locale()),
                       NativeTypography(NativeTextRole::headline, true, m_style.linePoints));
    title->setObjectName(QStringLiteral("home.official.title"));
    title->setTextFormat(Qt::PlainText);
    title->setWraps(true);
    line->addWidget(title, 1);
    line->addWidget(new NativeSymbolView(QStringLiteral("chevron.right"), 13, QSizeF(16, 16)));
    card->addWidget(row);
    auto* button = new CardButton(card);
    button->setObjectName(QStringLiteral("home.official.") + official.id);
    button->setAccessibleName(title->text());
    const QString id = official.id;
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        if (m_meet)
            m_meet(id);
    });
    return button;
}

void NativeFirstCompanionIntro::rebuild()
{
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(m_style.spacing));

    auto* empty = new NativeEmptyState(NativeIllustrationName::emptyCompanions, ViewEnvironment::text("r2.emptyTitle"),
                                       ViewEnvironment::text("r2.emptyLine"));
    NativeButton* meet = empty->addAction(ViewEnvironment::text("r2.meetFirst"));
    meet->setObjectName(QStringLiteral("home.freeAdopt"));
    meet->setStyle(PrimaryButtonStyle{});
    connect(meet, &QAbstractButton::clicked, this, [this] {
        if (m_meet)
            m_meet(std::nullopt);
    });
    column->addWidget(empty);
    for (const CatalogTemplate& official : m_officials)
        column->addWidget(officialCard(official));
    if (m_failure) {
        const QPointer<NativeFirstCompanionIntro> self(this);
        auto* failure = new NativeInlineFailure(*m_failure, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                                [self]() -> QCoro::Task<void> {
                                                    if (self)
                                                        co_await self->load();
                                                });
        failure->setObjectName(QStringLiteral("home.firstCompanion.failure"));
        column->addWidget(failure);
    }
    auto* createCard = new NativeUICard;
    createCard->addWidget(new NativeNavigationRow(ViewEnvironment::text("r2.createCompanion"), std::nullopt, QString(),
                                                  false, NativeIllustrationName::creations));
    auto* create = new CardButton(createCard);
    create->setObjectName(QStringLiteral("home.createCompanion"));
    create->setAccessibleName(ViewEnvironment::text("r2.createCompanion"));
    connect(create, &QAbstractButton::clicked, this, [this] {
        if (m_create)
            m_create();
    });
    column->addWidget(create);
    column->addStretch(1);
    m_column->addWidget(m_body);
}

void NativeFirstCompanionIntro::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
