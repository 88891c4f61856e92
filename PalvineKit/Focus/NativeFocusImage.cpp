#include "PalvineKit/Focus/NativeFocusImage.h"

#include "PalvineKit/Focus/NativeFocusFill.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "Platform/Async/CancellationError.h"

#include <QPainter>

namespace palvine {

namespace {

QList<QUrl> distinct(const QList<QUrl>& sources)
{
    QList<QUrl> kept;
    for (const QUrl& source : sources)
        if (!kept.contains(source))
            kept.append(source);
    return kept;
}

} // namespace

NativeFocusImage::NativeFocusImage(NativeMediaResolver media, QList<QUrl> sources, QString account, QPointF focus,
                                   QWidget* placeholder, QWidget* parent)
    : QWidget(parent), m_media(std::move(media)), m_sources(distinct(sources)), m_account(std::move(account)),
      m_focus(focus), m_placeholder(placeholder)
{
    if (m_placeholder)
        m_placeholder->setParent(this);
    present();
}

void NativeFocusImage::setSources(QList<QUrl> sources)
{
    sources = distinct(sources);
    if (sources == m_sources)
        return;
    m_sources = std::move(sources);
    present();
    if (isVisible())
        load();
}

void NativeFocusImage::setAccount(QString account)
{
    if (account == m_account)
        return;
    m_account = std::move(account);
    present();
    if (isVisible())
        load();
}

QList<NativeMediaRequest> NativeFocusImage::requests() const
{
    QList<NativeMediaRequest> list;
    for (const QUrl& source : m_sources)
        list.append(NativeMediaRequest{source, m_account});
    return list;
}

bool NativeFocusImage::showsPicture() const
{
    return m_loaded && m_loaded->request.account == m_account && m_loaded->request.url &&
           m_sources.contains(*m_loaded->request.url);
}

void NativeFocusImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadedKey != requests())
        load();
}

void NativeFocusImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
    m_loadedKey.reset(); // an unfinished load starts again when shown
}

void NativeFocusImage::load()
{
    const QList<NativeMediaRequest> list = requests();
    m_loadedKey = list;
    if (list.isEmpty()) {
        m_load.cancel();
        return;
    }
    const NativeMediaResolver media = m_media;
    const std::optional<NativeMediaRequest> current =
        m_loaded ? std::optional(m_loaded->request) : std::optional<NativeMediaRequest>();
    m_load.start([this, list, media, current](TaskRun run) -> QCoro::Task<void> {
        for (const NativeMediaRequest& request : list) {
            if (current && *current == request)
                co_return; // already showing this one
            QImage image;
            try {
                const QByteArray bytes = co_await run(media.data(*request.url, run.token()));
                image = co_await run(NativeThumbnail::decodeThumbnail(bytes, maximumPixelSize));
            } catch (...) {
                if (isCancellation(std::current_exception()))
                    co_return;
                continue; // the next address
            }
            if (image.isNull())
                continue;
            m_loaded = Loaded{request, std::move(image)};
            present();
            co_return;
        }
    });
}

void NativeFocusImage::present()
{
    const bool picture = showsPicture();
    if (m_placeholder) {
        m_placeholder->setGeometry(rect());
        m_placeholder->setVisible(!picture);
    }
    update();
    emit changed();
}

void NativeFocusImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
}

void NativeFocusImage::paintEvent(QPaintEvent*)
{
    if (!showsPicture())
        return;
    QPainter painter(this);
    NativeFocusFill::paint(painter, QRectF(rect()), m_loaded->image, NativeFocusFill::aspect(m_loaded->image), m_focus);
}

} // namespace palvine
