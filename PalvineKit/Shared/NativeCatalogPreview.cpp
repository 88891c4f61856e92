#include "PalvineKit/Shared/NativeCatalogPreview.h"

#include "PalvineKit/Shared/NativeVideoPlayerView.h"
#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "Platform/Async/Detach.h"

#include <QGuiApplication>
#include <QVBoxLayout>

namespace palvine {

NativeCatalogPreview::NativeCatalogPreview(NativeMediaResolver media, QUrl url, QString account,
                                           std::shared_ptr<SlotPlayerFactory> players, QWidget* parent)
    : QWidget(parent), m_media(std::move(media)), m_url(std::move(url)), m_account(std::move(account))
{
    setObjectName(QStringLiteral("catalog.preview"));
    auto factory = players ? std::move(players) : std::make_shared<GstSlotPlayerFactory>();
    m_player = factory->makePlayer();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new NativeVideoPlayerView(this);
    m_view->setPlayer(m_player.get());
    layout->addWidget(m_view);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &NativeCatalogPreview::applicationStateChanged);
    present();
}

NativeCatalogPreview::~NativeCatalogPreview()
{
    tearDown();
}

int NativeCatalogPreview::heightForWidth(int width) const
{
    return qRound(width / aspectRatio);
}

QSize NativeCatalogPreview::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void NativeCatalogPreview::setURL(QUrl url)
{
    if (url == m_url)
        return;
    m_url = std::move(url);
    if (isVisible())
        load();
}

void NativeCatalogPreview::setAccount(QString account)
{
    if (account == m_account)
        return;
    m_account = std::move(account);
    if (isVisible())
        load();
}

void NativeCatalogPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!matches())
        load();
}

void NativeCatalogPreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    tearDown();
}

void NativeCatalogPreview::present()
{
    // Until the current clip is in place the frame keeps its space but shows, takes and says nothing.
    m_view->setVisible(matches());
}

void NativeCatalogPreview::load()
{
    m_generation = QUuid::createUuid();
    if (m_loading)
        m_loading->cancel();
    m_loading = std::make_unique<CancellationSource>();
    m_leasedRequest.reset();
    m_player->pause();
    m_player->replaceItem(QString());
    present();
    std::optional<NativeResolvedMedia> previous = std::exchange(m_leased, std::nullopt);
    detach(run(QPointer(this), m_generation, std::move(previous), m_media, currentRequest(), m_loading->token()));
}

QCoro::Task<void> NativeCatalogPreview::run(QPointer<NativeCatalogPreview> self, QUuid generation,
                                            std::optional<NativeResolvedMedia> previous, NativeMediaResolver media,
                                            NativeMediaRequest request, CancellationToken token)
{
    // The previous lease ends before the next clip is asked for.
    if (previous)
        co_await NativeResolvedMedia::end(std::move(*previous));
    if (!self || self->m_generation != generation || !request.url)
        co_return;
    NativeResolvedMedia resolved;
    try {
        resolved = co_await media.resolve(*request.url, token);
    } catch (...) {
        co_return; // the preview stays transparent until the request changes
    }
    if (token.isCancelled() || !self || self->m_generation != generation) {
        co_await NativeResolvedMedia::end(std::move(resolved));
        co_return;
    }
    self->install(std::move(resolved), std::move(request));
}

void NativeCatalogPreview::install(NativeResolvedMedia media, NativeMediaRequest request)
{
    m_leased = std::move(media);
    m_leasedRequest = std::move(request);
    m_player->replaceItem(m_leased->file);
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        m_player->play();
    present();
}

void NativeCatalogPreview::tearDown()
{
    m_generation = QUuid::createUuid();
    if (m_loading)
        m_loading->cancel();
    m_leasedRequest.reset();
    if (m_player) {
        m_player->pause();
        m_player->replaceItem(QString());
    }
    if (m_leased)
        detach(NativeResolvedMedia::end(*std::exchange(m_leased, std::nullopt)));
    present();
}

void NativeCatalogPreview::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && m_player)
        m_player->pause();
}

} // namespace palvine
