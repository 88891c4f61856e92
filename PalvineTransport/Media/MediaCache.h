#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <QFile>

#include <memory>
#include <optional>

namespace palvine {

// A reader's hold on a cached file: while it is open the cache neither evicts nor replaces the file.
struct MediaCacheLease {
    QUuid id;
    QString file; // absolute path of the cached file
};

// The leading bytes of a file kept ahead of need, and the entity tag of the answer they came from.
struct MediaCachePrefix {
    QByteArray bytes;
    std::optional<QByteArray> entityTag;
};

// A cached file opened for reading: the reader reads `file` rather than opening `path` again.
struct MediaCacheHit {
    QString path;
    std::unique_ptr<QFile> file; // open read-only
};

// A folder of downloaded media files named after the address each came from, kept under a byte limit
// by evicting the least recently used files. The folder is the index: the accounts are rebuilt from
// its listing at creation, and the modification time carries the last access across runs. Operations
// never suspend; the cache lives on the thread that uses it.
class MediaCache {
public:
    static constexpr qint64 maximumStoreBytes = 64 * 1024 * 1024;

    // Makes the folder "<base>/Palvine/<hashed name>" (base: the user's cache folder when absent) and
    // reads what it holds. Throws PalvineError::invalidResponse for a limit below 1, PlatformError when
    // the folder cannot be made or listed.
    MediaCache(const QString& name, qint64 maxBytes, const std::optional<QString>& directory = std::nullopt);

    MediaCache(const MediaCache&) = delete;
    MediaCache& operator=(const MediaCache&) = delete;

    const QString& directory() const { return m_directory; }
    qint64 maxBytes() const { return m_maxBytes; }
    qint64 totalBytes() const { return m_totalBytes; }
    qsizetype entryCount() const { return m_entries.size(); }

    QUuid currentGeneration() const { return m_generation; }

    // The cached file of an address, or absent; a hit counts as an access.
    std::optional<QString> cachedFile(const QUrl& address);
    // The same hit with the file already open, so reading it costs no second look-up.
    std::optional<MediaCacheHit> open(const QUrl& address);
    std::optional<MediaCacheLease> lease(const QUrl& address);
    void endLease(const QUuid& id);
    // Leases given out and not yet ended.
    qsizetype leaseCount() const { return m_leases.size(); }

    // Stores the bytes for the address and answers the file. Throws CancellationError when `generation`
    // is given and the cache was cleared since, PalvineError::oversizedStream when the bytes cannot fit,
    // PalvineError::invalidResponse when a leased file would have to change, PlatformError on disk failures.
    QString store(const QByteArray& bytes, const QUrl& address, std::optional<QUuid> generation = std::nullopt);

    // The stored leading bytes of an address, absent when there are none. A prefix is never served as
    // the file: it only waits to be completed. Storing the whole file drops it.
    std::optional<MediaCachePrefix> prefix(const QUrl& address);
    // Throws as store() does.
    void storePrefix(const MediaCachePrefix& prefix, const QUrl& address,
                     std::optional<QUuid> generation = std::nullopt);
    void removePrefix(const QUrl& address);

    // Empties the folder and starts a new generation; open leases are dropped.
    void clear();

    // The file names of an address inside the cache.
    QString plainFile(const QUrl& address) const;
    QString movieFile(const QUrl& address) const;
    QString prefixFile(const QUrl& address) const;
    QString prefixTagFile(const QUrl& address) const;

private:
    // An address's file names, hashed once: hits of the same address skip the hashing.
    struct Names {
        QString plain;
        QString movie;
        QByteArray plainName; // encoded for the system calls
        QByteArray movieName;
    };
    const Names& names(const QUrl& address);

    struct Entry {
        qint64 bytes = 0;
        QDateTime accessed;
        bool knownPlain = false; // written or already read here, and not a movie: no need to look again
    };

    // The hit path of cachedFile() and open(); with `opened`, a hit leaves the open descriptor there.
    std::optional<QString> find(const QUrl& address, int* opened);
    void forget(const QString& file);
    void remove(const QString& file);
    // Makes room by evicting the least recently used files but `target` and leased ones, then writes.
    void write(const QByteArray& bytes, const QString& target, bool plain);
    bool isLeased(const QString& file) const;

    QString m_directory;
    qint64 m_maxBytes;
    QUuid m_generation;
    QHash<QUuid, QString> m_leases;
    QHash<QString, Entry> m_entries;
    QHash<QUrl, Names> m_names; // bounded: emptied when it grows past a limit
    qint64 m_totalBytes = 0;
};

} // namespace palvine
