#include "PalvineKit/RoomScreen/NativeDefaultRoomPlate.h"

#include "PalvineKit/Focus/NativeFocusFill.h"
#include "PalvineKit/Shared/KitResourceBundle.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFile>
#include <QPainter>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace palvine {

namespace {

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the file on a worker thread.
QCoro::Task<QByteArray> readOffThread(QString path)
{
    QFuture<QByteArray> reading = QtConcurrent::run(readWhole, path);
    co_return co_await std::move(reading);
}

} // namespace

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
        const QByteArray bytes = co_await run(readOffThread(file));
        if (bytes.isEmpty())
            co_return;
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
