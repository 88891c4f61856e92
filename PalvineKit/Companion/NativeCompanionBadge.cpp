#include "PalvineKit/Companion/NativeCompanionBadge.h"

#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <cmath>

namespace palvine {

NativeCompanionBadge::NativeCompanionBadge(PalvineClient* client, const QString& petID, const QString& name,
                                           bool portraitOnly, double size, QWidget* parent)
    : QWidget(parent), m_client(client), m_petID(petID), m_name(name), m_portraitOnly(portraitOnly), m_size(size)
{
    if (!portraitOnly) {
        m_nameText = new NativeText(name, NativeTypography(NativeTextRole::body, true), this);
        m_nameText->adjustSize();
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
    // A change of media account restarts the load.
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        if (isVisible() && taskKey() != m_loadedKey)
            load();
    });
}

NativeCompanionBadge::~NativeCompanionBadge()
{
    cancel();
}

QSize NativeCompanionBadge::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size));
    if (!m_nameText)
        return {side, side};
    const QSize name = m_nameText->sizeHint();
    return {side + 8 + name.width(), std::max(side, name.height())};
}

std::optional<QString> NativeCompanionBadge::coverText(const CompanionDetail& detail)
{
    if (detail.pet.template_ && detail.pet.template_->coverUrl)
        return detail.pet.template_->coverUrl;
    if (detail.pack && detail.pack->hub.posterUrl)
        return detail.pack->hub.posterUrl;
    return std::nullopt;
}

QString NativeCompanionBadge::taskKey() const
{
    return m_petID + NativeServiceEnvironment::of(this).mediaAccount;
}

void NativeCompanionBadge::showEvent(QShowEvent*)
{
    if (m_nameText) {
        const QSize name = m_nameText->sizeHint();
        m_nameText->setGeometry(static_cast<int>(m_size) + 8, (height() - name.height()) / 2, name.width(),
                                name.height());
    }
    load();
}

void NativeCompanionBadge::hideEvent(QHideEvent*)
{
    cancel();
}

void NativeCompanionBadge::cancel()
{
    if (m_loading)
        m_loading->cancel();
    m_loading.reset();
}

void NativeCompanionBadge::load()
{
    cancel();
    m_cover.reset();
    m_picture = QImage();
    m_loadedKey = taskKey();
    update();
    if (!m_client)
        return;
    m_loading.emplace();
    const NativeServiceEnvironment environment = NativeServiceEnvironment::of(this);
    const NativeMediaResolver resolver =
        environment.media ? *environment.media : NativeServiceEnvironment::defaultResolver();
    const int pixels =
        std::clamp(static_cast<int>(std::ceil(m_size * std::max(1.0, ViewEnvironment::values(this).displayScale))), 1,
                   NativeThumbnail::maximumPixelSize);
    auto run = [](QPointer<NativeCompanionBadge> owner, PalvineClient* client, NativeMediaResolver media, QString petID,
                  int pixels, CancellationToken token) -> QCoro::Task<void> {
        try {
            const CompanionDetail detail = co_await client->companions().detail(petID, token);
            if (token.isCancelled() || !owner)
                co_return;
            const std::optional<QUrl> cover =
                CatalogMediaURL::resolve(coverText(detail), client->configuration().baseURL());
            owner->m_cover = cover;
            if (!cover)
                co_return;
            const QByteArray bytes = co_await media.data(*cover, token);
            const QImage picture = co_await NativeThumbnail::decodeThumbnail(bytes, pixels);
            if (token.isCancelled() || !owner)
                co_return;
            owner->m_picture = picture;
            owner->update();
        } catch (...) {
            // Any failure leaves the placeholder letter; nothing is shown or retried.
        }
    };
    run(QPointer<NativeCompanionBadge>(this), m_client, resolver, m_petID, pixels, m_loading->token());
}

void NativeCompanionBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF circle(0, (height() - m_size) / 2, m_size, m_size);
    NativeShapes::fill(painter, circle, std::nullopt, NativeCreationStyle::canvas(env.scheme));
    if (!m_picture.isNull()) {
        // Fill the circle, cropped around the focus point (0.5, 0.3).
        const QSizeF picture = m_picture.size();
        const double scale = std::max(m_size / picture.width(), m_size / picture.height());
        const QSizeF shown = picture * scale;
        const double x = std::clamp(0.5 * shown.width() - m_size / 2, 0.0, shown.width() - m_size);
        const double y = std::clamp(0.3 * shown.height() - m_size / 2, 0.0, shown.height() - m_size);
        painter.save();
        painter.setClipPath(NativeShapes::shape(circle, std::nullopt));
        painter.drawImage(QRectF(circle.left() - x, circle.top() - y, shown.width(), shown.height()), m_picture);
        painter.restore();
        return;
    }
    const NativeTypography typography(NativeTextRole::headline, true);
    painter.setFont(typography.font(env));
    painter.setPen(*typography.color(env));
    // The first character as a person sees it (a grapheme cluster).
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_name);
    const qsizetype end = graphemes.toNextBoundary();
    painter.drawText(circle, Qt::AlignCenter, end > 0 ? m_name.left(end) : QString());
}

} // namespace palvine
