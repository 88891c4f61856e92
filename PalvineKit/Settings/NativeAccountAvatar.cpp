#include "PalvineKit/Settings/NativeAccountAvatar.h"

#include "PalvineKit/Settings/NativeAccountIdentity.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QPainter>
#include <QPainterPath>

namespace palvine {

NativeAccountAvatar::NativeAccountAvatar(PalvineClient* client, QWidget* parent) : QWidget(parent), m_client(client)
{
    setObjectName(QStringLiteral("account.avatar"));
    setFixedSize(size, size);
    setAccessibleName(NativeCopy::text(QStringLiteral("account.fields.avatar"), NativeCopy::locale()));
    ViewEnvironment::track(this);
}

QString NativeAccountAvatar::initials() const
{
    const NativeAccountIdentity identity(m_profile[QStringLiteral("name")].string(),
                                         m_profile[QStringLiteral("email")].string(), NativeCopy::locale());
    return identity.initials();
}

void NativeAccountAvatar::setRefreshKey(const JSONValue& profile)
{
    if (profile == m_profile)
        return;
    m_profile = profile;
    update();
    if (isVisible())
        refresh();
}

void NativeAccountAvatar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void NativeAccountAvatar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
    m_image = QImage();
}

void NativeAccountAvatar::refresh()
{
    m_load.cancel();
    m_image = QImage();
    update();
    if (!m_profile[QStringLiteral("has_avatar")].boolean())
        return;
    PalvineClient* client = m_client;
    m_load.start(
        [client](CancellationToken token) -> QCoro::Task<QImage> {
            const QByteArray bytes = co_await client->accountAvatar(token);
            co_return co_await NativeThumbnail::decodeThumbnail(bytes, maximumPixelSize);
        },
        [this](QImage image) {
            // A failed decode keeps the initials.
            m_image = std::move(image);
            update();
        },
        [](const std::exception_ptr&) {});
}

void NativeAccountAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF disc(rect());
    QPainterPath circle;
    circle.addEllipse(disc);
    if (!m_image.isNull()) {
        painter.setClipPath(circle);
        // Filling the square with the aspect kept; the circle cuts the overflow.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(disc.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(disc.center().x() - scaled.width() / 2, disc.center().y() - scaled.height() / 2,
                                 scaled.width(), scaled.height()),
                          m_image);
        return;
    }
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    painter.fillPath(circle, NativeCreationStyle::blush(env.scheme));
    painter.setPen(NativeCreationStyle::warmRed(env.scheme));
    painter.setFont(NativeTypography(NativeTextRole::title, false, 22).font(env));
    painter.drawText(rect(), Qt::AlignCenter, initials());
}

} // namespace palvine
