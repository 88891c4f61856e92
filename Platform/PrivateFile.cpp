#include "Platform/PrivateFile.h"

#include "Platform/PlatformError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace palvine {

namespace {

[[noreturn]] void fail(const char* step, const QString& path, int error)
{
    throw PlatformError(QStringLiteral("private file %1 failed for %2: %3")
                            .arg(QString::fromLatin1(step), path, QString::fromLocal8Bit(std::strerror(error))));
}

// Closes the descriptor and removes the temporary file unless the write got through.
class TemporaryFile {
public:
    TemporaryFile(int fd, QByteArray name) : m_fd(fd), m_name(std::move(name)) {}
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_name.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const QByteArray& name() const { return m_name; }
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }
    void keep() { m_kept = true; }

private:
    int m_fd;
    QByteArray m_name;
    bool m_kept = false;
};

} // namespace

void PrivateFile::write(const QByteArray& data, const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty())
        throw PlatformError(QStringLiteral("private file needs a file path"));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());

    // mkostemp creates the file with mode 0600 whatever the umask; the fchmod below makes that explicit.
    // A short fixed name keeps long target names writable.
    QByteArray pattern = folder + "/.private-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        fail("create", path, errno);
    TemporaryFile temporary(fd, pattern);

    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        fail("chmod", path, errno);

    const char* bytes = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("write", path, errno);
        }
        bytes += written;
        left -= written;
    }
    if (::fsync(fd) != 0)
        fail("sync", path, errno);
    if (temporary.close() != 0)
        fail("close", path, errno);

    if (::rename(temporary.name().constData(), target.constData()) != 0)
        fail("rename", path, errno);
    temporary.keep();

    // The rename itself is durable only once the folder is flushed.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        fail("open folder", path, errno);
    const int synced = ::fsync(folderFd);
    const int syncError = errno;
    ::close(folderFd);
    if (synced != 0 && syncError != EINVAL)
        fail("sync folder", path, syncError);
}

void PrivateFile::create(const QString& path)
{
    if (path.isEmpty())
        throw PlatformError(QStringLiteral("private file needs a file path"));
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fail("create", path, errno);
    struct stat status{};
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISREG(status.st_mode) && (status.st_mode & 07777) != (S_IRUSR | S_IWUSR) &&
             ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        error = errno;
    ::close(fd);
    if (error != 0)
        fail("chmod", path, error);
    if (!S_ISREG(status.st_mode))
        throw PlatformError(QStringLiteral("private file %1 is not a regular file").arg(path));
}

} // namespace palvine
