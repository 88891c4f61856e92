#include "PalvineTransport/Stores/NativeGameFilmLoader.h"

#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/MediaDownload.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"
#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <QUuid>

namespace palvine {

namespace {

constexpr int requestTimeoutMs = 12'000;

int portOr443(const QUrl& url)
{
    return url.port(443);
}

QString temporaryBase()
{
    try {
        return StandardPaths::temporary();
    } catch (const PlatformError&) {
        return QDir::tempPath();
    }
}

} // namespace

NativeGameFilmLoader::NativeGameFilmLoader(QPointer<NetworkSession> session, QList<QSslCertificate> trusted,
                                           QObject* parent)
    : QObject(parent),
      m_session(session ? session : QPointer<NetworkSession>(new NetworkSession(std::move(trusted), this))),
      m_directory(temporaryBase() + QStringLiteral("/palvine-games-") +
                  QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
}

NativeGameFilmLoader::~NativeGameFilmLoader()
{
    QDir(m_directory).removeRecursively();
}

bool NativeGameFilmLoader::isAllowed(const QUrl& address, const QUrl& origin)
{
    const QString text = address.toString(QUrl::FullyEncoded);
    const std::optional<QUrl> resolved = CatalogMediaURL::resolve(text, origin);
    if (!resolved || *resolved != address)
        return false;
    if (address.scheme() != origin.scheme() || address.host() != origin.host())
        return false;
    if (portOr443(address) != portOr443(origin))
        return false;
    if (address.hasQuery() || address.hasFragment())
        return false;
    static const QRegularExpression path(QStringLiteral("\\A/videos/(rps|workout)/[a-z0-9_-]+\\.mp4\\z"));
    return path.match(address.path(QUrl::FullyEncoded)).hasMatch();
}

QCoro::Task<QString> NativeGameFilmLoader::file(QUrl address, QUrl origin, CancellationToken token)
{
    if (!isAllowed(address, origin))
        throw PalvineError::invalidResponse();
    if (const auto known = m_files.constFind(address); known != m_files.cend())
        co_return QString(*known);
    if (!m_session)
        throw CancellationError();

    const QPointer<NativeGameFilmLoader> self(this);
    QNetworkRequest request(address);
    request.setTransferTimeout(requestTimeoutMs);
    NetworkSession::Opened opened = co_await m_session->open(request, "GET", {}, token);
    ensureAlive(self);
    const HttpReply& head = opened.head;
    QNetworkReply* reply = opened.reply.get();
    if (head.status == 0)
        throw PalvineError::invalidResponse();
    // Any redirect, followed or not, ends here.
    if (reply->url() != address)
        throw PalvineError::invalidResponse();
    if (head.status != 200)
        throw PalvineError::server(head.status, QString());
    if (MediaDownload::mediaType(head) != QString::fromLatin1("video/mp4"))
        throw PalvineError::invalidResponse();
    if (MediaDownload::announcedLength(head) > maximumBytes)
        throw PalvineError::invalidResponse();

    QCoro::Task<MediaDownload::Collected> reading = MediaDownload::collect(std::move(opened), maximumBytes, token);
    const MediaDownload::Collected collected = co_await std::move(reading);
    ensureAlive(self);
    const QByteArray& body = collected.body;
    if (collected.exceeded || body.isEmpty())
        throw PalvineError::invalidResponse();
    token.checkCancelled();

    StandardPaths::folder(m_directory);
    const QString path =
        m_directory + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QString::fromLatin1(".mp4");
    PrivateFile::write(body, path);
    m_files.insert(address, path);
    co_return QString(path);
}

} // namespace palvine
