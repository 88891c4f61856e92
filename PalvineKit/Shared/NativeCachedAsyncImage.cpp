#include "PalvineKit/Shared/NativeCachedAsyncImage.h"

#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// The neutral stand-in of an image that could not be had.
class NeutralPlaceholder : public QWidget {
public:
    NeutralPlaceholder()
    {
        setObjectName(QStringLiteral("image.placeholder"));
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto scheme = ViewEnvironment::values(this).scheme;
        painter.fillRect(rect(), NativeCreationStyle::softFill(scheme));
        const double side = std::min(width(), height()) / 3.0;
        const QRectF glyph(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
        NativeSymbols::paint(painter, QStringLiteral("photo"), glyph, NativeCreationStyle::faintInk(scheme));
    }
};

// The image fitted into the available space, keeping its aspect ratio.
class FittedImage : public QWidget {
public:
    explicit FittedImage(QImage image) : m_image(std::move(image)) { setObjectName(QStringLiteral("image.fitted")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

} // namespace

NativeCachedAsyncImage::NativeCachedAsyncImage(NativeMediaResolver media, std::optional<QUrl> url, QString account,
                                               Content content, QWidget* parent)
    : QWidget(parent), m_media(std::move(media)), m_request{std::move(url), std::move(account)},
      m_content(std::move(content))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    present(NativeAsyncImagePhase{});
}

void NativeCachedAsyncImage::setURL(std::optional<QUrl> url)
{
    if (m_request.url == url)
        return;
    m_request.url = std::move(url);
    load();
}

void NativeCachedAsyncImage::setAccount(QString account)
{
    if (m_request.account == account)
        return;
    m_request.account = std::move(account);
    load();
}

void NativeCachedAsyncImage::setMedia(NativeMediaResolver media)
{
    m_media = std::move(media);
}

void NativeCachedAsyncImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loadedKey != m_request)
        load();
}

void NativeCachedAsyncImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
    if (m_phase.kind == NativeAsyncImagePhase::Kind::empty && !m_phase.ended)
        m_loadedKey.reset(); // an unfinished load starts again when shown
}

void NativeCachedAsyncImage::load()
{
    m_loadedKey = m_request;
    present(NativeAsyncImagePhase{});
    if (!m_request.url) {
        m_load.cancel();
        return;
    }
    const QUrl address = *m_request.url;
    const NativeMediaResolver media = m_media;
    m_load.start([this, address, media](TaskRun run) -> QCoro::Task<void> {
        QByteArray bytes;
        try {
            bytes = co_await run(media.data(address, run.token()));
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (isCancellation(error))
                co_return;
            NativeAsyncImagePhase failed;
            failed.kind = NativeAsyncImagePhase::Kind::failure;
            failed.error = error;
            failed.ended = true;
            present(failed);
            co_return;
        }
        QImage image;
        try {
            // The thumbnail path checks size and pixel budget before it decodes anything.
            image = co_await run(NativeThumbnail::decodeThumbnail(bytes, maximumPixelSize));
        } catch (...) {
            if (isCancellation(std::current_exception()))
                co_return;
        }
        NativeAsyncImagePhase done;
        done.ended = true;
        if (!image.isNull()) {
            done.kind = NativeAsyncImagePhase::Kind::success;
            done.image = image;
        }
        present(done);
    });
}

void NativeCachedAsyncImage::present(NativeAsyncImagePhase phase)
{
    m_phase = std::move(phase);
    if (m_shown) {
        m_shown->hide();
        m_shown->setParent(nullptr);
        m_shown->deleteLater();
    }
    if (m_content) {
        m_shown = m_content(m_phase);
    } else if (m_phase.kind == NativeAsyncImagePhase::Kind::success) {
        m_shown = new FittedImage(m_phase.image);
    } else if (m_phase.ended) {
        m_shown = new NeutralPlaceholder;
    } else {
        auto* skeleton =
            new NativeSkeleton(NativeCopy::text(QStringLiteral("native.loading"), NativeCopy::locale()), 1);
        skeleton->setObjectName(QStringLiteral("image.loading"));
        m_shown = skeleton;
    }
    if (!m_shown)
        m_shown = new QWidget;
    layout()->addWidget(m_shown);
}

void NativeCachedAsyncImage::paintEvent(QPaintEvent*) {}

} // namespace palvine
