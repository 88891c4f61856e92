#include "PalvineKit/RoomScreen/NativeDefaultRoomPlate.h"

#include "PalvineKit/Focus/NativeFocusFill.h"
#include "PalvineKit/Shared/KitResourceBundle.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "Platform/FileReading.h"

#include <QPainter>

namespace palvine {

NativeDefaultRoomPlate::NativeDefaultRoomPlate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("room.defaultPlate"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewEnvironment::track(this);
}

void NativeDefaultRoomPlate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_image = QImage();
    const std::optional<QString> path =
        KitResourceBundle::path(QStringLiteral("cloud-day"), QStringLiteral("webp"), QStringLiteral("RoomFallback"));
    if (!path)
        return;
    m_load.start([this, file = *path](TaskRun run) -> QCoro::Task<void> {
        QByteArray bytes;
        try {
            bytes = co_await run(readWholeFileOffThread(file));
        } catch (...) {
            co_return; // the canvas colour stays
        }
        QImage image = co_await run(NativeThumbnail::decodeThumbnail(bytes, maximumPixelSize));
        if (image.isNull())
            co_return;
        m_image = std::move(image);
        update();
        emit loaded();
    });
}

void NativeDefaultRoomPlate::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
}

void NativeDefaultRoomPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
    NativeFocusFill::paint(painter, QRectF(rect()), m_image, NativeFocusFill::aspect(m_image), QPointF(0.5, 0.5));
}

} // namespace palvine
