#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"
#include "tests/support/FileMode.h"

#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace palvine {
namespace {

// The stores make their folders below a base that already exists, as the XDG folders do; with the
// usual umask 022 everything they make there must still be private.
TEST(PrivateFolders, StoresMakeOnlyPrivateFoldersAndFiles)
{
    const QUrl origin(QStringLiteral("https://service.example"));
    const JSONValue event(
        JSONValue::Object{{QStringLiteral("id"), JSONValue(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"))},
                          {QStringLiteral("kind"), JSONValue(QStringLiteral("timer"))},
                          {QStringLiteral("minutes"), JSONValue(5)},
                          {QStringLiteral("tzOffsetMinutes"), JSONValue(0)},
                          {QStringLiteral("locale"), JSONValue(QStringLiteral("en"))}});
    struct Case {
        const char* what;
        std::function<void(const QString& base)> use;
    };
    const Case cases[] = {
        {"snapshot store",
         [](const QString& base) {
             NativeSnapshotStore store(QStringLiteral("scope"), base, 1);
             store.activate(QStringLiteral("alice"));
             store.write(R"({"title":"x"})", QStringLiteral("api/companions"), QStringLiteral("alice"));
         }},
        {"event outbox",
         [&](const QString& base) {
             NativeEventOutbox outbox(base + QStringLiteral("/Palvine/EventOutbox"));
             outbox.enqueue(event, QStringLiteral("alice"), origin, QStringLiteral("companion"));
         }},
        {"media cache",
         [](const QString& base) {
             MediaCache cache(QStringLiteral("clips"), 1 << 20, base);
             cache.store("bytes", QUrl(QStringLiteral("https://service.example/clip.png")));
         }},
        {"account media",
         [&](const QString& base) {
             NativeAccountMedia media(origin, nullptr, nullptr, base);
             media.activate(QStringLiteral("alice"));
         }},
    };
    const mode_t previous = ::umask(022);
    for (const Case& item : cases) {
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        item.use(base.path());
        EXPECT_EQ(test::notPrivateBelow(base.path()).join(QStringLiteral(", ")).toStdString(), "") << item.what;
    }
    ::umask(previous);
}

} // namespace
} // namespace palvine
