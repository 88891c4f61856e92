#include "PalvineTransport/Media/MediaCache.h"

#include "PalvineModels/Clips/MediaContainer.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Life/NativeMediaIdentity.h"
#include "PalvineModels/Storage/NativePrivateFiles.h"
#include "PalvineTransport/Media/MediaPrefetchPrefix.h"
#include "PalvineTransport/Stores/HashedName.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/PlatformError.h"
#include "Platform/StandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace palvine {

namespace {

constexpr qint64 movieProbeBytes = 64;
constexpr qint64 diskStampIntervalMs = 60'000;
constexpr qsizetype rememberedNames = 1024;
constexpr qint64 maximumTagBytes = 1024;

bool isMovie(const QByteArray& bytes)
{
    return MediaContainer::movieSuffix(bytes.left(movieProbeBytes)) == QStringLiteral("mp4");
}

bool isRegularFile(const QFileInfo& info)
{
    return info.isFile() && !info.isSymLink();
}

void makeFolder(const QString& path)
{
    StandardPaths::folder(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The bytes of a regular file of at most `cap` bytes; absent when missing, a link, or larger.
std::optional<QByteArray> readRegular(const QString& path, qint64 cap)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || qint64(status.st_size) > cap ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.read(cap + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > cap)
        return std::nullopt;
    return bytes;
}

} // namespace

MediaCache::MediaCache(const QString& name, qint64 maxBytes, const std::optional<QString>& directory)
    : m_maxBytes(maxBytes), m_generation(QUuid::createUuid())
{
    if (maxBytes < 1)
        throw PalvineError::invalidResponse();
    const QString base = directory ? *directory : StandardPaths::caches();
    m_directory = QDir::cleanPath(QDir(base).absoluteFilePath(QStringLiteral("Palvine/") + hashedName(name)));
    makeFolder(m_directory);

    QDir folder(m_directory);
    if (!folder.exists())
        throw PlatformError(QStringLiteral("media cache folder cannot be listed: %1").arg(m_directory));
    const QFileInfoList items =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& item : items) {
        if (!isRegularFile(item))
            continue;
        const qint64 bytes = std::max<qint64>(0, item.size());
        QDateTime accessed = item.lastModified();
        if (!accessed.isValid())
            accessed = QDateTime::fromMSecsSinceEpoch(0);
        m_entries.insert(QDir::cleanPath(item.absoluteFilePath()), Entry{bytes, accessed});
        m_totalBytes += bytes;
    }
}

QString MediaCache::plainFile(const QUrl& address) const
{
    return m_directory + u'/' + NativeMediaIdentity::key(address);
}

QString MediaCache::movieFile(const QUrl& address) const
{
    return plainFile(address) + QStringLiteral(".mp4");
}

const MediaCache::Names& MediaCache::names(const QUrl& address)
{
    if (const auto known = m_names.constFind(address); known != m_names.cend())
        return *known;
    if (m_names.size() >= rememberedNames)
        m_names.clear();
    Names names;
    names.plain = plainFile(address);
    names.movie = names.plain + QStringLiteral(".mp4");
    names.plainName = QFile::encodeName(names.plain);
    names.movieName = QFile::encodeName(names.movie);
    return *m_names.insert(address, std::move(names));
}

void MediaCache::forget(const QString& file)
{
    const auto it = m_entries.constFind(file);
    if (it == m_entries.cend())
        return;
    m_totalBytes -= it->bytes;
    m_entries.erase(it);
}

bool MediaCache::isLeased(const QString& file) const
{
    for (const QString& leased : m_leases) {
        if (leased == file)
            return true;
    }
    return false;
}

std::optional<QString> MediaCache::cachedFile(const QUrl& address)
{
    return find(address, nullptr);
}

std::optional<MediaCacheHit> MediaCache::open(const QUrl& address)
{
    int fd = -1;
    std::optional<QString> path = find(address, &fd);
    if (!path)
        return std::nullopt;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return MediaCacheHit{std::move(*path), std::move(file)};
}

std::optional<QString> MediaCache::find(const QUrl& address, int* opened)
{
    // The hit path runs for every media view: the key is hashed once per address, and the file is
    // looked at with plain system calls, one status read per candidate.
    const Names& known = names(address);
    const QString plain = known.plain;
    const QString movie = known.movie;
    struct stat status{};
    const bool movieExists = ::lstat(known.movieName.constData(), &status) == 0 && S_ISREG(status.st_mode);
    const QString candidate = movieExists ? movie : plain;
    const QByteArray name = movieExists ? known.movieName : known.plainName;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 ms = now.toMSecsSinceEpoch();
    const struct timespec stamp[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1'000'000}};
    // The on-disk stamp only orders files across runs: renewing it once a minute is enough, and spares
    // every hit a metadata write.
    const auto stale = [&] {
        return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000 < ms - diskStampIntervalMs;
    };

    // The fast hit: a file this cache wrote or already checked, still of the size it had then.
    const auto fast = m_entries.find(candidate);
    if (fast != m_entries.end() && (movieExists || fast->knownPlain)) {
        if (!opened) {
            if ((movieExists || (::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode))) &&
                qint64(status.st_size) == fast->bytes) {
                fast->accessed = now;
                if (stale())
                    ::utimensat(AT_FDCWD, name.constData(), stamp, AT_SYMLINK_NOFOLLOW);
                return candidate;
            }
        } else if (const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && qint64(status.st_size) == fast->bytes) {
                fast->accessed = now;
                if (stale())
                    ::futimens(fd, stamp);
                *opened = fd;
                return candidate;
            }
            ::close(fd);
        }
    }

    // O_NOFOLLOW: a link planted in the cache folder is never served.
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = ENOENT;
    }
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        forget(plain);
        forget(movie);
        return std::nullopt;
    }

    // A file that cannot be opened, or whose size changed behind the cache's back, is a miss: a
    // truncated body must never reach a player. It is removed so the next store replaces it.
    const auto entry = m_entries.find(candidate);
    const bool sizeChanged = fd >= 0 && entry != m_entries.end() && entry->bytes != qint64(status.st_size);
    if (fd < 0 || sizeChanged) {
        if (fd >= 0)
            ::close(fd);
        if (!isLeased(candidate)) {
            ::unlink(name.constData());
            forget(candidate);
        }
        return std::nullopt;
    }
    if (!movieExists) {
        // An extensionless movie is stale: a later store writes the ".mp4" file, which wins.
        char probe[movieProbeBytes];
        const ssize_t count = ::pread(fd, probe, sizeof probe, 0);
        if (count > 0 && isMovie(QByteArray::fromRawData(probe, qsizetype(count)))) {
            ::close(fd);
            return std::nullopt;
        }
    }
    if (entry != m_entries.end()) {
        entry->accessed = now;
        entry->knownPlain = !movieExists;
    }
    ::futimens(fd, stamp);
    if (opened)
        *opened = fd;
    else
        ::close(fd);
    return candidate;
}

std::optional<MediaCacheLease> MediaCache::lease(const QUrl& address)
{
    const std::optional<QString> file = cachedFile(address);
    if (!file)
        return std::nullopt;
    const QUuid id = QUuid::createUuid();
    m_leases.insert(id, *file);
    return MediaCacheLease{id, *file};
}

void MediaCache::endLease(const QUuid& id)
{
    m_leases.remove(id);
}

QString MediaCache::store(const QByteArray& bytes, const QUrl& address, std::optional<QUuid> generation)
{
    if (generation && *generation != m_generation)
        throw CancellationError();
    const qint64 n = bytes.size();
    if (n > maximumStoreBytes || n > m_maxBytes)
        throw PalvineError::oversizedStream();

    const QString plain = plainFile(address);
    const QString movie = plain + QStringLiteral(".mp4");
    const QString target = isMovie(bytes) ? movie : plain;

    for (const QString& leased : std::as_const(m_leases)) {
        if (leased != plain && leased != movie)
            continue;
        QFile file(leased);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
            return leased;
        throw PalvineError::invalidResponse();
    }

    write(bytes, target, target == plain);
    // The whole file supersedes any prefix of it.
    removePrefix(address);
    return target;
}

void MediaCache::write(const QByteArray& bytes, const QString& target, bool plain)
{
    const qint64 n = bytes.size();
    const auto targetEntry = m_entries.constFind(target);
    const qint64 previous = targetEntry == m_entries.cend() ? 0 : targetEntry->bytes;
    qint64 projected = m_totalBytes - previous + n;

    if (projected > m_maxBytes) {
        std::vector<std::pair<QString, Entry>> byAge;
        byAge.reserve(size_t(m_entries.size()));
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            byAge.emplace_back(it.key(), it.value());
        std::sort(byAge.begin(), byAge.end(),
                  [](const auto& a, const auto& b) { return a.second.accessed < b.second.accessed; });
        for (const auto& [file, entry] : byAge) {
            if (projected <= m_maxBytes)
                break;
            if (file == target || isLeased(file))
                continue;
            if (QFileInfo::exists(file) && !QFile::remove(file))
                throw PlatformError(QStringLiteral("media cache file cannot be removed: %1").arg(file));
            forget(file);
            projected -= entry.bytes;
        }
    }
    if (projected > m_maxBytes)
        throw PalvineError::oversizedStream();

    NativePrivateFiles::write(bytes, target);
    m_totalBytes += n - previous;
    m_entries.insert(target, Entry{n, QDateTime::currentDateTimeUtc(), plain});
}

QString MediaCache::prefixFile(const QUrl& address) const
{
    return plainFile(address) + QStringLiteral(".prefix");
}

QString MediaCache::prefixTagFile(const QUrl& address) const
{
    return plainFile(address) + QStringLiteral(".prefix-tag");
}

std::optional<MediaCachePrefix> MediaCache::prefix(const QUrl& address)
{
    const QString file = prefixFile(address);
    std::optional<QByteArray> bytes = readRegular(file, MediaPrefetchPrefix::limit);
    if (!bytes || bytes->isEmpty()) {
        // Nothing usable: an empty or oversized prefix, or a stray tag, goes.
        removePrefix(address);
        return std::nullopt;
    }
    if (const auto entry = m_entries.find(file); entry != m_entries.end())
        entry->accessed = QDateTime::currentDateTimeUtc();
    std::optional<QByteArray> tag = readRegular(prefixTagFile(address), maximumTagBytes);
    if (tag && tag->isEmpty())
        tag.reset();
    return MediaCachePrefix{std::move(*bytes), std::move(tag)};
}

void MediaCache::storePrefix(const MediaCachePrefix& prefix, const QUrl& address, std::optional<QUuid> generation)
{
    if (generation && *generation != m_generation)
        throw CancellationError();
    if (prefix.bytes.isEmpty() || prefix.bytes.size() > MediaPrefetchPrefix::limit || prefix.bytes.size() > m_maxBytes)
        throw PalvineError::oversizedStream();
    // The tag goes first: a prefix is never left paired with the tag of another answer.
    remove(prefixTagFile(address));
    write(prefix.bytes, prefixFile(address), false);
    if (prefix.entityTag && !prefix.entityTag->isEmpty() && prefix.entityTag->size() <= maximumTagBytes)
        write(*prefix.entityTag, prefixTagFile(address), false);
}

void MediaCache::removePrefix(const QUrl& address)
{
    remove(prefixFile(address));
    remove(prefixTagFile(address));
}

void MediaCache::remove(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        throw PlatformError(QStringLiteral("media cache file cannot be removed: %1").arg(file));
    forget(file);
}

void MediaCache::clear()
{
    m_generation = QUuid::createUuid();
    m_names.clear();
    m_leases.clear();
    m_entries.clear();
    m_totalBytes = 0;
    QDir folder(m_directory);
    if (folder.exists() && !folder.removeRecursively())
        throw PlatformError(QStringLiteral("media cache folder cannot be removed: %1").arg(m_directory));
    makeFolder(m_directory);
}

} // namespace palvine
