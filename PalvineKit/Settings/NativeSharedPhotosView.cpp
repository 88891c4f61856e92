#include "PalvineKit/Settings/NativeSharedPhotosView.h"

#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/PlatformError.h"

#include <QLabel>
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

QString fallback()
{
    return NativeCopy::text("ui.error");
}

JSONValue keyBody(const QString& key)
{
    JSONValue::Object members;
    members.insert(QStringLiteral("key"), JSONValue(key));
    return JSONValue(members);
}

// The opened photo, fitted into the width offered with its aspect ratio kept.
class PhotoView : public QWidget {
public:
    PhotoView(QImage image, QWidget* parent) : QWidget(parent), m_image(std::move(image))
    {
        setObjectName(QStringLiteral("sharedPhotos.photo"));
        setAccessibleName(NativeCopy::text("d.selectedPhoto"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return m_image.width() > 0 ? qRound(double(width) * m_image.height() / m_image.width()) : 0;
    }
    QSize sizeHint() const override { return {m_image.width(), heightForWidth(m_image.width())}; }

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

// The confirmation card: its title, the destructive button and Cancel.
class DeleteConfirmation : public QWidget {
public:
    DeleteConfirmation(std::function<void()> confirm, std::function<void()> cancel)
    {
        setObjectName(QStringLiteral("sharedPhotos.confirmation"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        column->addWidget(
            line(NativeCopy::text("d.deletePhoto"), NativeTypography(NativeTextRole::headline, true), this));
        auto* remove = new NativeButton(NativeCopy::text("shell.delete"), this);
        remove->setObjectName(QStringLiteral("sharedPhotos.confirmDelete"));
        remove->setStyle(NativeTertiaryButtonStyle{true});
        connect(remove, &NativeButton::clicked, this, std::move(confirm));
        auto* dismiss = new NativeButton(NativeCopy::text("shell.cancel"), this);
        dismiss->setObjectName(QStringLiteral("sharedPhotos.cancelDelete"));
        connect(dismiss, &NativeButton::clicked, this, std::move(cancel));
        column->addWidget(remove);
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

NativeSharedPhotosView::NativeSharedPhotosView(PalvineClient* client, QString petID, bool embedded, QWidget* parent)
    : NativeSettingsPage(parent), m_client(client), m_petID(std::move(petID)), m_embedded(embedded),
      m_content(new QWidget(columnHost()))
{
    setObjectName(QStringLiteral("sharedPhotos"));
    setWindowTitle(NativeCopy::text("d.sharedPhotos"));
    if (!m_embedded) {
        auto* heading = line(windowTitle(), NativeTypography(NativeTextRole::title, true, 22), columnHost());
        heading->setAccessibleDescription(QStringLiteral("header"));
        column()->addWidget(heading);
        auto* refresh = new NativeButton(NativeCopy::text("native.retry"), columnHost());
        refresh->setObjectName(QStringLiteral("sharedPhotos.refresh"));
        refresh->setSymbol(QStringLiteral("arrow.clockwise"));
        connect(refresh, &NativeButton::clicked, this, [this] { loadPhotos(); });
        column()->addWidget(refresh, 0, Qt::AlignLeft);
        m_refresh = refresh;
    }
    column()->addWidget(line(NativeCopy::text("d.sharedPhotosPrivacy"),
                             NativeTypography(NativeTextRole::detail, true, 13), columnHost()));
    new QVBoxLayout(m_content);
    m_content->layout()->setContentsMargins(0, 0, 0, 0);
    m_content->layout()->setSpacing(16);
    column()->addWidget(m_content);
    column()->addStretch(1);
    rebuild();
}

void NativeSharedPhotosView::showEvent(QShowEvent* event)
{
    NativeSettingsPage::showEvent(event);
    loadPhotos();
}

void NativeSharedPhotosView::hideEvent(QHideEvent* event)
{
    NativeSettingsPage::hideEvent(event);
    // A photo still loading belongs to the visit that ended.
    m_generation = QUuid::createUuid();
    if (m_image) {
        m_image.reset();
        rebuild();
    }
}

QCoro::Task<void> NativeSharedPhotosView::loadPhotos()
{
    if (m_busy)
        co_return;
    m_busy = true;
    m_error.reset();
    rebuild();
    const QPointer<NativeSharedPhotosView> self(this);
    const LifeEndpoints life = m_client->life();
    const QString petID = m_petID;
    std::exception_ptr failure;
    std::optional<JSONValue> answer;
    try {
        answer = co_await life.request(petID, QString::fromLatin1("photo-sources"), QString::fromLatin1("GET"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (answer) {
        m_photos.clear();
        for (const QJsonValue& photo : answer->qt().toObject().value(QString::fromLatin1("photos")).toArray()) {
            const JSONValue record(photo);
            m_photos.append(record.setting(QStringLiteral("id"), record["key"]));
        }
        const QJsonValue more = answer->qt().toObject().value(QString::fromLatin1("has_more"));
        m_more = more.isBool() && more.toBool();
    } else if (!isCancellation(failure)) {
        m_error = nativeErrorNotice(failure, fallback());
    }
    m_busy = false;
    rebuild();
}

QCoro::Task<void> NativeSharedPhotosView::openPhoto(QString key)
{
    if (m_busy)
        co_return;
    const QUuid generation = m_generation;
    m_busy = true;
    m_image.reset();
    rebuild();
    const QPointer<NativeSharedPhotosView> self(this);
    PalvineClient* client = m_client;
    const QString petID = m_petID;
    std::exception_ptr failure;
    QImage image;
    try {
        const QByteArray bytes = co_await client->lifePhotoSource(petID, key);
        image = co_await NativeThumbnail::decodeThumbnail(bytes, maximumPixelSize);
        if (image.isNull())
            throw PlatformError(QStringLiteral("the photo cannot be read"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (m_generation == generation)
            m_image = std::move(image);
    } else if (!isCancellation(failure)) {
        m_error = nativeErrorNotice(failure, fallback());
    }
    m_busy = false;
    rebuild();
}

QCoro::Task<void> NativeSharedPhotosView::deletePhoto(QString key)
{
    if (m_busy)
        co_return;
    m_busy = true;
    m_image.reset();
    rebuild();
    const QPointer<NativeSharedPhotosView> self(this);
    const LifeEndpoints life = m_client->life();
    const QString petID = m_petID;
    std::exception_ptr failure;
    try {
        co_await life.request(petID, QString::fromLatin1("upload-delete"), QString::fromLatin1("POST"), keyBody(key));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (failure) {
        // A deletion that did not finish is told, even when it was cancelled.
        m_error = nativeErrorNotice(failure, fallback());
        rebuild();
        co_return;
    }
    m_deleting.reset();
    co_await loadPhotos();
}

void NativeSharedPhotosView::askToDelete(const QString& key)
{
    m_deleting = key;
    if (m_confirmation)
        return;
    const QPointer<NativeSharedPhotosView> self(this);
    auto* card = new DeleteConfirmation(
        [self] {
            if (self)
                self->confirmDelete();
        },
        [self] {
            if (self) {
                self->m_deleting.reset();
                self->closeConfirmation();
            }
        });
    m_confirmation = NativeSheetHost::present(window(), card, false, [self] {
        if (self)
            self->m_deleting.reset();
    });
}

void NativeSharedPhotosView::confirmDelete()
{
    const std::optional<QString> key = m_deleting;
    m_deleting.reset();
    closeConfirmation();
    if (key)
        deletePhoto(*key);
}

void NativeSharedPhotosView::closeConfirmation()
{
    if (m_confirmation)
        static_cast<NativeSheetHost*>(m_confirmation.data())->dismiss();
}

void NativeSharedPhotosView::rebuild()
{
    if (m_refresh)
        m_refresh->setEnabled(!m_busy);
    QLayout* layout = m_content->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (m_busy)
        layout->addWidget(new NativeSkeleton(NativeCopy::text("native.loading"), 1, m_content));
    if (m_error)
        layout->addWidget(new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                                  {}, m_content));
    if (m_image)
        layout->addWidget(new PhotoView(*m_image, m_content));
    const QString locale = QLocale::system().name();
    for (const JSONValue& photo : std::as_const(m_photos)) {
        auto* card = new NativeSettingsGroup(nullptr, nullptr, m_content);
        card->setObjectName(QStringLiteral("sharedPhotos.row"));
        card->content()->setContentsMargins(16, 12, 16, 12);
        card->content()->setSpacing(8);
        card->addRow(line(NativeDate::text(photo["created_at"].string(), locale),
                          NativeTypography(NativeTextRole::detail, true, 13), card));
        const QString key = photo["key"].string();
        if (!photo["deleted"].boolean()) {
            auto* open = new NativeButton(NativeCopy::text("d.open"), card);
            open->setObjectName(QStringLiteral("sharedPhotos.open"));
            connect(open, &NativeButton::clicked, this, [this, key] { openPhoto(key); });
            card->addRow(open);
        }
        auto* remove = new NativeButton(NativeCopy::text("d.deletePhoto"), card);
        remove->setObjectName(QStringLiteral("sharedPhotos.delete"));
        remove->setStyle(NativeTertiaryButtonStyle{true});
        connect(remove, &NativeButton::clicked, this, [this, key] { askToDelete(key); });
        card->addRow(remove);
        layout->addWidget(card);
    }
    if (!m_busy && m_photos.isEmpty()) {
        auto* empty = new QWidget(m_content);
        empty->setObjectName(QStringLiteral("sharedPhotos.empty"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 24, 0, 24);
        column->setSpacing(12);
        column->addWidget(new NativeIllustration(NativeIllustrationName::emptyPhotos, 120, false, empty), 0,
                          Qt::AlignHCenter);
        auto* text = line(NativeCopy::text("d.noPhotos"), NativeTypography(NativeTextRole::body, true, 14), empty);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        layout->addWidget(empty);
    }
    if (m_more) {
        auto* more = new QLabel(NativeCopy::text("d.photosMore"), m_content);
        more->setObjectName(QStringLiteral("sharedPhotos.more"));
        more->setWordWrap(true);
        layout->addWidget(more);
    }
}

} // namespace palvine
