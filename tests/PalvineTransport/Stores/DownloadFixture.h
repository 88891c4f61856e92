#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace palvine::test {

// The local service, a network session that trusts it, and a private runtime folder of its own so
// that the test can see every temporary file a download leaves.
class DownloadFixture : public LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_savedRuntime =
            qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        session = std::make_unique<NetworkSession>(QList<QSslCertificate>{certificate().certificate});
    }
    void TearDown() override
    {
        session.reset();
        if (m_savedRuntime)
            qputenv("XDG_RUNTIME_DIR", *m_savedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        LocalServiceFixture::TearDown();
    }

    template <typename T> Outcome<T> run(QCoro::Task<T> task)
    {
        auto outcome = std::make_shared<Outcome<T>>();
        drive(std::move(task), outcome);
        EXPECT_TRUE(spinUntil([&] { return outcome->finished; })) << "the call did not end";
        return *outcome;
    }

    // Every file below the runtime folder.
    QStringList runtimeFiles() const
    {
        QStringList files;
        QDirIterator it(m_runtime.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }

    std::unique_ptr<NetworkSession> session;

private:
    QTemporaryDir m_runtime;
    std::optional<QByteArray> m_savedRuntime;
};

} // namespace palvine::test
