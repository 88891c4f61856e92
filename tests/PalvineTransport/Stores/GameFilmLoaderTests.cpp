#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/NativeGameFilmLoader.h"
#include "tests/PalvineTransport/Stores/DownloadFixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using localservice::Answer;

TEST(GameFilmAddress, OnlyFilmsOfTheServiceOriginAreAccepted)
{
    const QUrl origin(QStringLiteral("https://palvine.test"));
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://palvine.test/videos/rps/rock.mp4", true},
        {"https://palvine.test:443/videos/workout/squat-2_b.mp4", true},
        {"https://palvine.test:8443/videos/rps/rock.mp4", false},
        {"http://palvine.test/videos/rps/rock.mp4", false},
        {"https://palvine.test/videos/rps/rock.mp4?size=1", false},
        {"https://palvine.test/videos/rps/rock.mp4#t=1", false},
        {"https://palvine.test/videos/rps/Rock.mp4", false},
        {"https://palvine.test/videos/dance/rock.mp4", false},
        {"https://palvine.test/videos/rps/rock.mov", false},
        {"https://other.test/videos/rps/rock.mp4", false},
        {"https://me:pw@palvine.test/videos/rps/rock.mp4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeGameFilmLoader::isAllowed(QUrl(QString::fromLatin1(c.address)), origin), c.allowed)
            << c.address;
    EXPECT_TRUE(NativeGameFilmLoader::isAllowed(QUrl(QStringLiteral("http://localhost:8080/videos/rps/a.mp4")),
                                                QUrl(QStringLiteral("http://localhost:8080/"))));
}

class GameFilmLoader : public test::DownloadFixture {
protected:
    QUrl film() const { return url(QStringLiteral("/videos/rps/rock_1.mp4")); }
    QCoro::Task<QString> fetch(NativeGameFilmLoader& loader) { return loader.file(film(), url(QStringLiteral("/"))); }
    static std::optional<PalvineError::Kind> kindOf(const test::Outcome<QString>& outcome)
    {
        const auto error = outcome.errorAs<PalvineError>();
        return error ? std::optional(error->kind()) : std::nullopt;
    }
};

TEST_F(GameFilmLoader, KeepsEachFilmForTheLoadersLife)
{
    const QByteArray clip = QByteArray("\0\0\0\x18"
                                       "ftypmp42",
                                       12) +
                            QByteArray(100, 'm');
    service().route("GET", QStringLiteral("/videos/rps/rock_1.mp4"), Answer::bytes(200, clip, "video/mp4"));
    QString folder;
    {
        NativeGameFilmLoader loader(session.get());
        folder = loader.directory();
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("palvine-games-")));
        const auto first = run(fetch(loader));
        ASSERT_TRUE(first.value) << test::describe(first.error);
        EXPECT_TRUE(first.value->startsWith(folder + u'/'));
        EXPECT_TRUE(first.value->endsWith(QStringLiteral(".mp4")));
        QFile file(*first.value);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), clip);

        // Known addresses are answered from memory, even when the file went behind the loader's back.
        QFile::remove(*first.value);
        service().clearRequests();
        const auto second = run(fetch(loader));
        EXPECT_EQ(second.value, first.value);
        EXPECT_TRUE(service().requests().isEmpty());

        const auto refused =
            run(loader.file(url(QStringLiteral("/videos/rps/rock_1.mp4?x=1")), url(QStringLiteral("/"))));
        EXPECT_EQ(kindOf(refused), PalvineError::Kind::invalidResponse);
        EXPECT_TRUE(service().requests().isEmpty()) << "a refused address is never requested";
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << "releasing the loader removes its films";
}

TEST_F(GameFilmLoader, ChecksTheAnswerStrictly)
{
    const qint64 limit = NativeGameFilmLoader::maximumBytes;
    struct Case {
        const char* what;
        Answer answer;
        std::optional<PalvineError::Kind> failure;
        qint64 status = 0;
    };
    const Case cases[] = {
        {"the largest film", Answer::bytes(200, QByteArray(limit, 'm'), "video/mp4"), std::nullopt},
        {"one byte too many", Answer::bytes(200, QByteArray(limit + 1, 'm'), "video/mp4"),
         PalvineError::Kind::invalidResponse},
        {"an empty body", Answer::bytes(200, QByteArray(), "video/mp4"), PalvineError::Kind::invalidResponse},
        {"a type that only starts like a film", Answer::bytes(200, "m", "video/mp4x"),
         PalvineError::Kind::invalidResponse},
        {"another type", Answer::bytes(200, "m", "video/webm"), PalvineError::Kind::invalidResponse},
        {"a partial answer", Answer::bytes(206, "m", "video/mp4"), PalvineError::Kind::server, 206},
        {"a not-modified answer", Answer::bytes(304, QByteArray(), QByteArray()), PalvineError::Kind::server, 304},
        {"a redirect within the origin",
         Answer::bytes(302, QByteArray(), "text/plain").withHeader("Location", "/videos/rps/paper.mp4"),
         PalvineError::Kind::invalidResponse},
    };
    service().route("GET", QStringLiteral("/videos/rps/paper.mp4"), Answer::bytes(200, "m", "video/mp4"));
    for (const Case& c : cases) {
        service().route("GET", QStringLiteral("/videos/rps/rock_1.mp4"), c.answer);
        NativeGameFilmLoader loader(session.get());
        const auto outcome = run(fetch(loader));
        if (!c.failure) {
            ASSERT_TRUE(outcome.value) << c.what << ": " << test::describe(outcome.error);
            EXPECT_EQ(QFileInfo(*outcome.value).size(), limit);
            continue;
        }
        EXPECT_EQ(kindOf(outcome), c.failure) << c.what << ": " << test::describe(outcome.error);
        if (c.status) {
            EXPECT_EQ(outcome.errorAs<PalvineError>()->status(), c.status) << c.what;
        }
        EXPECT_FALSE(QFileInfo::exists(loader.directory())) << c.what << ": nothing is written";
    }
}

} // namespace
} // namespace palvine
