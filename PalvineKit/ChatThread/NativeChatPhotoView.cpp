#include "PalvineKit/ChatThread/NativeChatPhotoView.h"

#include "PalvineKit/ChatThread/NativePhotoPreparation.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/UploadEndpoints.h"
#include "Platform/Async/CancellationError.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace palvine {

namespace {

constexpr int itemSpacing = 12;

QString text(const QString& key, const QWidget* widget)
{
    return NativeCopy::format(key, {}, ViewEnvironment::values(widget).locale);
}

std::optional<QString> desktopChooser(QWidget* parent, bool pictures)
{
    // Qt hands this to the desktop's portal where there is one.
    const QString start = pictures ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : QString();
    const QString file = QFileDialog::getOpenFileName(
        parent, QString(), start, QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.webp *.gif *.bmp)"));
    return file.isEmpty() ? std::nullopt : std::optional(file);
}

QCoro::Task<QByteArray> prepared(QByteArray data)
{
    auto work = QtConcurrent::run([data] { return NativePhotoPreparation::prepareForUpload(data); });
    co_return co_await work;
}

QCoro::Task<QString> uploadedKey(QPointer<PalvineClient> client, QString petID, QByteArray jpeg,
                                 CancellationToken token)
{
    if (!client)
        throw CancellationError();
    const JSONValue reply = co_await client->uploads().uploadLifePhoto(petID, jpeg, token);
    const JSONValue key = reply[QString::fromLatin1("key")];
    if (key.kind() != JSONValue::Kind::string || key.string().isEmpty())
        throw PalvineError::invalidResponse();
    co_return key.string();
}

QCoro::Task<void> deleteUpload(QPointer<PalvineClient> client, QString petID, QString key, CancellationToken token)
{
    if (!client)
        throw CancellationError();
    JSONValue::Object body;
    body.insert(QString::fromLatin1("key"), JSONValue(key));
    co_await client->life().request(petID, QString::fromLatin1("upload-delete"), QString::fromLatin1("POST"),
                                    JSONValue(body), {}, token);
}

} // namespace

NativeChatPhotoView::NativeChatPhotoView(PalvineClient* client, QString petID, Send send, std::function<void()> dismiss,
                                         ChooseFile choose, QWidget* parent)
    : NativeSheet(NativeCopy::text(QStringLiteral("d.photoChat"), ViewEnvironment::values(nullptr).locale),
                  NativeSheetWidth::standard, dismiss, parent),
      m_client(client), m_petID(std::move(petID)), m_sendTurn(std::move(send)), m_dismiss(std::move(dismiss)),
      m_choose(choose ? std::move(choose) : ChooseFile(&desktopChooser)),
      m_unavailable(new NativeBondUnavailable({}, this)),
      m_toggle(new NativeToggle(text(QStringLiteral("d.photoPermission"), this))),
      m_choosePhoto(new NativeButton(text(QStringLiteral("d.choosePhoto"), this), this)),
      m_chooseFile(new NativeButton(text(QStringLiteral("d.chooseFile"), this), this)), m_preview(new QLabel(this)),
      m_text(new QPlainTextEdit(this)), m_send(new NativeButton(text(QStringLiteral("d.sendPhoto"), this), this)),
      m_delete(new NativeButton(text(QStringLiteral("d.deletePhoto"), this), this)),
      m_skeleton(new NativeSkeleton(
          NativeCopy::text(QStringLiteral("native.loading"), ViewEnvironment::values(this).locale), 1, this)),
      m_done(new NativeButton(text(QStringLiteral("shell.done"), this), this))
{
    setObjectName(QStringLiteral("chat.photo"));
    setMinimumSize(440, 480);
    QVBoxLayout* column = contentLayout();
    column->setSpacing(itemSpacing);
    column->addWidget(m_unavailable);
    m_toggle->setParent(this);
    m_toggle->setObjectName(QStringLiteral("chat.photo.permission"));
    connect(m_toggle, &QAbstractButton::toggled, this, &NativeChatPhotoView::setPermission);
    column->addWidget(m_toggle);
    m_choosePhoto->setObjectName(QStringLiteral("chat.photo.choosePhoto"));
    m_choosePhoto->setSymbol(QStringLiteral("photo"));
    connect(m_choosePhoto, &NativeButton::clicked, this, [this] { chooseFile(true); });
    column->addWidget(m_choosePhoto, 0, Qt::AlignLeft);
    m_chooseFile->setObjectName(QStringLiteral("chat.photo.chooseFile"));
    m_chooseFile->setSymbol(QStringLiteral("doc"));
    connect(m_chooseFile, &NativeButton::clicked, this, [this] { chooseFile(false); });
    column->addWidget(m_chooseFile, 0, Qt::AlignLeft);
    m_preview->setObjectName(QStringLiteral("chat.photo.preview"));
    m_preview->setAccessibleName(text(QStringLiteral("d.selectedPhoto"), this));
    m_preview->setAlignment(Qt::AlignCenter);
    column->addWidget(m_preview);
    m_text->setObjectName(QStringLiteral("chat.photo.text"));
    m_text->setPlaceholderText(text(QStringLiteral("d.photoQuestion"), this));
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 4 + 12);
    connect(m_text, &QPlainTextEdit::textChanged, this, &NativeChatPhotoView::refresh);
    column->addWidget(m_text);
    m_send->setObjectName(QStringLiteral("chat.photo.send"));
    m_send->setStyle(PrimaryButtonStyle{});
    connect(m_send, &NativeButton::clicked, this, &NativeChatPhotoView::sendPhoto);
    column->addWidget(m_send, 0, Qt::AlignLeft);
    m_delete->setObjectName(QStringLiteral("chat.photo.delete"));
    m_delete->setStyle(NativeTertiaryButtonStyle{true});
    connect(m_delete, &NativeButton::clicked, this, &NativeChatPhotoView::deletePhoto);
    column->addWidget(m_delete, 0, Qt::AlignLeft);
    column->addWidget(m_skeleton);
    column->addStretch(1);
    m_done->setObjectName(QStringLiteral("chat.photo.done"));
    m_done->setStyle(PrimaryButtonStyle{});
    connect(m_done, &NativeButton::clicked, this, [this] { m_dismiss(); });
    footerLayout()->addStretch(1);
    footerLayout()->addWidget(m_done);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    refresh();
    readAvailability();
}

NativeChatPhotoView::~NativeChatPhotoView()
{
    forgetUnsent();
}

void NativeChatPhotoView::readAvailability()
{
    const QPointer<PalvineClient> client = m_client;
    m_availability.start(
        [client](CancellationToken token) -> QCoro::Task<NativeCapabilities> {
            if (!client)
                throw CancellationError();
            co_return co_await client->capabilities(token);
        },
        [this](const NativeCapabilities& capabilities) {
            m_enabled = capabilities.features.privateMedia && capabilities.features.bond;
            refresh();
        },
        [this](const std::exception_ptr& error) {
            if (isCancellation(error))
                return;
            m_error = nativeErrorNotice(error);
            refresh();
        });
}

bool NativeChatPhotoView::showsPreview() const
{
    return m_preview->isVisibleTo(this) && !m_preview->pixmap().isNull();
}

void NativeChatPhotoView::setPermission(bool on)
{
    if (on == m_permission)
        return;
    m_permission = on;
    if (!on) {
        m_data.reset();
        // Consent withdrawn: the photo uploaded under it goes too.
        forgetUnsent();
    }
    refresh();
}

void NativeChatPhotoView::setActive(bool active)
{
    // The chooser this sheet opened is part of picking, not leaving.
    if (active || m_choosing)
        return;
    m_generation = QUuid::createUuid();
    m_data.reset();
    setPermission(false);
    refresh();
}

void NativeChatPhotoView::hideEvent(QHideEvent* event)
{
    NativeSheet::hideEvent(event);
    // A minimised window is not the sheet going away.
    if (event->spontaneous())
        return;
    m_generation = QUuid::createUuid();
    m_data.reset();
    m_permission = false;
    forgetUnsent();
    refresh();
}

void NativeChatPhotoView::forgetUnsent()
{
    if (!m_photo)
        return;
    // Best effort: the sheet does not wait, and nothing is shown when it fails.
    auto removal = deleteUpload(m_client, m_petID, m_photo->key, {});
    Q_UNUSED(removal);
    m_photo.reset();
    m_submitted.reset();
}

void NativeChatPhotoView::chooseFile(bool pictures)
{
    if (!m_permission || m_busy)
        return;
    m_choosing = true;
    const std::optional<QString> chosen = m_choose(this, pictures);
    m_choosing = false;
    if (!chosen || !m_permission)
        return;
    const QFileInfo info(*chosen);
    try {
        if (!info.exists() || info.size() > NativePhotoPreparation::largestInput)
            throw PalvineError::oversizedStream();
        QFile file(*chosen);
        if (!file.open(QIODevice::ReadOnly))
            throw PalvineError::invalidResponse();
        upload(file.read(NativePhotoPreparation::largestInput + 1));
    } catch (...) {
        fail(std::current_exception());
    }
}

void NativeChatPhotoView::fail(const std::exception_ptr& error)
{
    if (!isCancellation(error))
        m_error = nativeErrorNotice(error);
    m_busy = false;
    refresh();
}

void NativeChatPhotoView::upload(QByteArray data)
{
    if (m_busy || !m_permission || m_photo)
        return;
    // The same notice for an oversized picture wherever it came from.
    if (data.size() > NativePhotoPreparation::largestInput) {
        fail(std::make_exception_ptr(PalvineError::oversizedStream()));
        return;
    }
    m_busy = true;
    m_error.reset();
    refresh();
    const QUuid token = m_generation;
    const QPointer<PalvineClient> client = m_client;
    const QString petID = m_petID;
    m_work.start(
        [this, data, token, client, petID](TaskRun run) -> QCoro::Task<void> {
            const QByteArray jpeg = co_await run(prepared(data));
            if (!m_permission || m_generation != token) {
                m_busy = false;
                refresh();
                co_return;
            }
            const QString key = co_await run(uploadedKey(client, petID, jpeg, run.token()));
            if (!m_permission || m_generation != token) {
                // The upload outlived its consent: take it back.
                auto removal = deleteUpload(client, petID, key, {});
                Q_UNUSED(removal);
                m_busy = false;
                refresh();
                co_return;
            }
            m_photo = NativeChatPhoto{key, QUuid::createUuid().toString(QUuid::WithoutBraces).toLower()};
            m_data = jpeg;
            m_busy = false;
            refresh();
        },
        [] {}, [this](const std::exception_ptr& error) { fail(error); });
}

void NativeChatPhotoView::deletePhoto()
{
    if (!m_photo || m_busy)
        return;
    m_busy = true;
    refresh();
    const QPointer<PalvineClient> client = m_client;
    const QString petID = m_petID;
    const QString key = m_photo->key;
    m_work.start([client, petID, key](CancellationToken token) { return deleteUpload(client, petID, key, token); },
                 [this] {
                     m_photo.reset();
                     m_submitted.reset();
                     m_data.reset();
                     m_error.reset();
                     m_busy = false;
                     refresh();
                 },
                 [this](const std::exception_ptr& error) { fail(error); });
}

void NativeChatPhotoView::sendPhoto()
{
    if (!m_photo || m_busy || !m_permission || !m_sendTurn)
        return;
    m_busy = true;
    const QString sent = m_submitted.value_or(m_text->toPlainText());
    m_submitted = sent;
    refresh();
    const NativeChatPhoto photo = *m_photo;
    const Send send = m_sendTurn;
    m_work.start([send, sent, photo](CancellationToken) { return send(sent, photo); },
                 [this](bool accepted) {
                     m_busy = false;
                     if (accepted) {
                         m_photo.reset();
                         m_data.reset();
                         m_submitted.reset();
                         m_text->clear();
                         refresh();
                         m_dismiss();
                         return;
                     }
                     m_error = text(QStringLiteral("d.photoSendFailed"), this);
                     refresh();
                 },
                 [this](const std::exception_ptr& error) { fail(error); });
}

void NativeChatPhotoView::refresh()
{
    const bool ready = m_enabled;
    m_unavailable->setVisible(!ready);
    m_toggle->setVisible(ready);
    if (m_toggle->isChecked() != m_permission) {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(m_permission);
    }
    const bool picking = ready && !m_photo;
    for (NativeButton* picker : {m_choosePhoto, m_chooseFile}) {
        picker->setVisible(picking);
        picker->setEnabled(m_permission && !m_busy);
    }
    QPixmap preview;
    if (ready && m_data) {
        const QImage thumb = NativePhotoPreparation::thumbnail(*m_data, previewSide);
        if (!thumb.isNull())
            preview = QPixmap::fromImage(
                thumb.height() > previewHeight ? thumb.scaledToHeight(previewHeight, Qt::SmoothTransformation) : thumb);
    }
    m_preview->setPixmap(preview);
    m_preview->setVisible(!preview.isNull());
    const bool photo = ready && m_photo.has_value();
    m_text->setVisible(photo);
    m_text->setReadOnly(m_submitted.has_value());
    m_text->setEnabled(!m_submitted.has_value());
    if (m_submitted && m_text->toPlainText() != *m_submitted) {
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(*m_submitted);
    }
    m_send->setVisible(photo);
    m_delete->setVisible(photo);
    const QString typed = m_text->toPlainText();
    m_send->setEnabled(!m_busy && m_permission && !typed.trimmed().isEmpty() && typed.size() <= longestText);
    m_delete->setEnabled(!m_busy);
    m_skeleton->setVisible(m_busy);
    m_done->setEnabled(!m_busy);
    delete m_failure;
    m_failure = nullptr;
    if (m_error) {
        m_failure =
            new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, this);
        m_failure->setObjectName(QStringLiteral("chat.photo.failure"));
        contentLayout()->insertWidget(contentLayout()->count() - 1, m_failure);
    }
    emit changed();
}

} // namespace palvine
