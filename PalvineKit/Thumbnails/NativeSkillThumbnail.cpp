#include "PalvineKit/Shared/NativePosterCache.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace palvine {

namespace {

std::optional<QString> textOf(const JSONValue& skill, const char* key)
{
    const QString text = skill[key].string();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// The text read relative to the service address; nothing when it does not read as a URL.
std::optional<QUrl> addressOf(const QString& text, const QUrl& base)
{
    const QUrl relative(text, QUrl::StrictMode);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl absolute = base.resolved(relative);
    return absolute.isValid() ? std::optional(absolute) : std::nullopt;
}

QUrl middleFrameKey(QUrl clip)
{
    clip.setFragment(QString::fromLatin1("mid"));
    return clip;
}

} // namespace

std::optional<QString> NativeSkillThumbnail::poster(const JSONValue& skill)
{
    return textOf(skill, "poster");
}

QStringList NativeSkillThumbnail::sources(const JSONValue& skill)
{
    QStringList found;
    for (const char* key : {"preview", "reference_url"})
        if (const auto text = textOf(skill, key); text && !found.contains(*text))
            found << *text;
    return found;
}

QCoro::Task<QImage> NativeSkillThumbnail::image(PalvineClient* client, QString companionID, JSONValue skill, QSize size,
                                                Frame frame, CancellationToken token)
{
    const QPointer<PalvineClient> guarded(client);
    if (!guarded)
        throw CancellationError();
    const QUrl base = guarded->configuration().baseURL();
    std::optional<QUrl> posterAddress;
    if (const auto text = poster(skill))
        posterAddress = addressOf(*text, base);
    QList<QUrl> clips;
    for (const QString& text : sources(skill))
        if (const auto address = addressOf(text, base))
            clips << *address;

    const std::shared_ptr<MediaCache> disk = co_await guarded->savedPosterCache(token);
    token.checkCancelled();
    NativePosterCache& posters = NativePosterCache::shared();

    if (posterAddress) {
        const QString path = posterAddress->toString(QUrl::FullyEncoded);
        NativePosterCache::Make make = [guarded, companionID, path, size]() -> QCoro::Task<QImage> {
            co_return co_await posterImage(guarded.data(), companionID, path, size);
        };
        const QUrl key = *posterAddress; // NOLINT(performance-unnecessary-copy-initialization): kept across the await
        std::exception_ptr failed;
        QImage found;
        try {
            found = co_await posters.poster(key, disk, size, make, token);
        } catch (...) {
            failed = std::current_exception();
        }
        if (!failed)
            co_return found;
        if (isCancellation(failed))
            throw CancellationError();
    }
    if (clips.isEmpty())
        throw PalvineError::invalidResponse();

    for (const QUrl& clip : clips) {
        const QString path = clip.toString(QUrl::FullyEncoded);
        NativePosterCache::Make make = [guarded, companionID, path, size, frame]() -> QCoro::Task<QImage> {
            co_return co_await frameImage(guarded.data(), companionID, path, size, frame);
        };
        const QUrl key = middleFrameKey(clip);
        std::exception_ptr failed;
        QImage found;
        try {
            found = co_await posters.poster(key, disk, size, make, token);
        } catch (...) {
            failed = std::current_exception();
        }
        if (!failed)
            co_return found;
        if (isCancellation(failed))
            throw CancellationError();
    }
    throw PalvineError::invalidResponse();
}

QCoro::Task<QImage> NativeSkillThumbnail::posterImage(PalvineClient* client, QString companionID, QString path,
                                                      QSize size)
{
    if (!client)
        throw CancellationError();
    const NativeResolvedMedia media = co_await client->skillMediaFile(companionID, path, true);
    const QString file = media.file;
    auto decoding = QtConcurrent::run([file, size] { return NativePosterCache::thumbnail(file, size); });
    const std::optional<QImage> decoded = co_await decoding;
    co_await NativeResolvedMedia::end(media);
    if (!decoded)
        throw PalvineError::invalidResponse();
    co_return QImage(*decoded);
}

QCoro::Task<QImage> NativeSkillThumbnail::frameImage(PalvineClient* client, QString companionID, QString path,
                                                     QSize size, Frame frame)
{
    if (!client || !frame)
        throw CancellationError();
    const NativeResolvedMedia media = co_await client->skillMediaFile(companionID, path, false);
    std::exception_ptr failed;
    QImage image;
    try {
        const QUrl local = QUrl::fromLocalFile(media.file);
        const QSizeF wanted(size);
        image = co_await frame(local, wanted);
    } catch (...) {
        failed = std::current_exception();
    }
    co_await NativeResolvedMedia::end(media);
    if (failed)
        std::rethrow_exception(failed);
    co_return image;
}

} // namespace palvine
