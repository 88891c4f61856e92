#pragma once

#include <QByteArray>
#include <QString>

namespace palvine {

// A voice clip on disk for the decoder: created exclusively with mode 0600 under a new random
// name in the temporary folder, so no one else can read it or plant it, and removed when this goes.
class PrivateVoiceFile {
public:
    // Throws PlatformError when the file cannot be created or written.
    explicit PrivateVoiceFile(const QByteArray& bytes);
    ~PrivateVoiceFile();
    PrivateVoiceFile(const PrivateVoiceFile&) = delete;
    PrivateVoiceFile& operator=(const PrivateVoiceFile&) = delete;

    QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace palvine
