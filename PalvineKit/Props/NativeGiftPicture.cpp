#include "PalvineKit/Props/NativeGiftPicture.h"

#include "PalvineKit/Props/NativePictureCache.h"
#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPainter>
#include <QPainterPath>

namespace palvine {

NativeGiftPicture::NativeGiftPicture(PalvineClient* client, QString reference, int attempt, Status status,
                                     QWidget* parent)
    : QWidget(parent), m_client(client), m_reference(std::move(reference)), m_attempt(attempt),
      m_status(std::move(status))
{
    ViewEnvironment::track(this);
    setAccessibleName(NativeCopy::text("native.loading"));
}

QString NativeGiftPicture::identity() const
{
    return m_reference + NativeServiceEnvironment::of(this).mediaAccount + QString::number(m_attempt);
}

void NativeGiftPicture::setAttempt(int attempt)
{
    if (attempt == m_attempt)
        return;
    m_attempt = attempt;
    if (isVisible())
        reload();
}

void NativeGiftPicture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_load.isRunning() || m_loaded != identity())
        reload();
}

void NativeGiftPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
}

void NativeGiftPicture::reload()
{
    m_loaded = identity();
    const QString key = NativePictureCache::key(NativeServiceEnvironment::of(this).mediaAccount, m_reference);
    if (const std::optional<QImage> cached = NativePictureCache::find(key)) {
        m_load.cancel();
        m_image = cached;
        update();
        if (m_status)
            m_status(false);
        return;
    }
    if (!m_client)
        return;
    PalvineClient* client = m_client;
    const QString reference = m_reference;
    m_load.start([this, client, reference, key](TaskRun run) -> QCoro::Task<void> {
        QImage picture;
        try {
            const QByteArray bytes = co_await run(client->protectedMedia(reference, run.token()));
            picture = QImage::fromData(bytes);
            if (picture.isNull())
                throw PalvineError::invalidResponse();
        } catch (...) {
            if (isCancellation(std::current_exception()))
                co_return;
            m_failed = true;
            update();
            if (m_status)
                m_status(true);
            co_return;
        }
        NativePictureCache::insert(key, picture);
        m_image = picture;
        m_failed = false;
        setAccessibleName(QString());
        update();
        if (m_status)
            m_status(false);
    });
}

void NativeGiftPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF area = rect();
    if (m_image) {
        QSizeF size = QSizeF(m_image->size()).scaled(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(area.center());
        painter.drawImage(target, *m_image);
        return;
    }
    if (m_failed) {
        QColor dimmed = NativeCreationStyle::mutedInk(scheme);
        dimmed.setAlphaF(0.6);
        const double side = std::min(area.width(), area.height()) * 0.5;
        QRectF symbol(0, 0, side, side);
        symbol.moveCenter(area.center());
        NativeSymbols::paint(painter, QStringLiteral("gift"), symbol, dimmed);
        return;
    }
    QPainterPath placeholder;
    placeholder.addRoundedRect(area.adjusted(2, 2, -2, -2), 8, 8);
    painter.fillPath(placeholder, NativeCreationStyle::softFill(scheme));
}

} // namespace palvine
