#include "PalvineMedia/Sound/PrivateVoiceFile.h"

#include "Platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace palvine {

PrivateVoiceFile::PrivateVoiceFile(const QByteArray& bytes)
{
    m_path = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QByteArray native = QFile::encodeName(m_path);
    // O_EXCL with O_NOFOLLOW: a name someone placed first (a link included) is refused, not opened.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_path.clear();
        throw PlatformError(QString::fromLatin1("voice file could not be created"));
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            QFile::remove(m_path);
            m_path.clear();
            throw PlatformError(QString::fromLatin1("voice file could not be written"));
        }
        written += n;
    }
    ::close(fd);
}

PrivateVoiceFile::~PrivateVoiceFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace palvine
