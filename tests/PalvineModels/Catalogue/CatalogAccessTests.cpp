#include "PalvineModels/Catalogue/BundledAmbience.h"
#include "PalvineModels/Catalogue/CatalogAccess.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"

#include "tests/support/TemporaryHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace palvine {

namespace {

CatalogTemplate catalogTemplate(std::optional<QString> kit, std::optional<QString> opensAt = std::nullopt)
{
    CatalogTemplate t;
    t.id = QStringLiteral("tpl_corgi");
    t.kit = std::move(kit);
    t.opensAt = std::move(opensAt);
    return t;
}

AdoptLimits limits(qint64 adopted, std::optional<qint64> max, bool corgiAtHome = false)
{
    AdoptLimits l{adopted, max, {}};
    if (corgiAtHome)
        l.home.insert(QStringLiteral("tpl_corgi"), QStringLiteral("pet_42"));
    return l;
}

const QString later = QStringLiteral("2024-06-01T09:00:00Z");

} // namespace

TEST(CatalogAccess, ResolvesWhatTheCatalogueOffers)
{
    const auto home = CatalogAccess::home(QStringLiteral("pet_42"));
    const struct {
        const char* name;
        CatalogTemplate tpl;
        std::optional<AdoptLimits> limits;
        bool privateMedia;
        bool ownerMedia;
        CatalogAccess expected;
    } cases[] = {
        {"no kit", catalogTemplate(std::nullopt), std::nullopt, true, true, CatalogAccess::webOnly()},
        {"variant kit", catalogTemplate(QStringLiteral("dog@2")), std::nullopt, true, true, CatalogAccess::webOnly()},
        {"kit in capitals", catalogTemplate(QStringLiteral("Dog")), std::nullopt, true, true, CatalogAccess::webOnly()},
        {"human without media, at home", catalogTemplate(QStringLiteral("human")), limits(1, 3, true), false, false,
         CatalogAccess::webOnly()},
        {"human with owner media, at home", catalogTemplate(QStringLiteral("human")), limits(1, 3, true), false, true,
         home},
        {"memorial with private media", catalogTemplate(QStringLiteral("memorial")), limits(0, 3), true, false,
         CatalogAccess::available()},
        {"dog at home that opens later", catalogTemplate(QStringLiteral("dog"), later), limits(3, 3, true), false,
         false, home},
        {"cat that opens later", catalogTemplate(QStringLiteral("cat"), later), limits(3, 3), false, false,
         CatalogAccess::early()},
        {"cap reached", catalogTemplate(QStringLiteral("dog")), limits(3, 3), false, false, CatalogAccess::full()},
        {"over the cap", catalogTemplate(QStringLiteral("dog")), limits(4, 3), false, false, CatalogAccess::full()},
        {"no cap", catalogTemplate(QStringLiteral("dog")), limits(30, std::nullopt), false, false,
         CatalogAccess::available()},
        {"no limits", catalogTemplate(QStringLiteral("animal")), std::nullopt, true, false, CatalogAccess::available()},
    };
    for (const auto& c : cases) {
        const CatalogAccess access = CatalogAccess::resolve(c.tpl, c.limits, c.privateMedia, c.ownerMedia);
        EXPECT_EQ(access, c.expected) << c.name;
        EXPECT_EQ(access.allowsAdoption(), c.expected.accessCase() == CatalogAccess::Case::available) << c.name;
    }
    EXPECT_NE(CatalogAccess::home(QStringLiteral("a")), CatalogAccess::home(QStringLiteral("b")));
    EXPECT_FALSE(CatalogAccess::home(QString()).allowsAdoption());
}

TEST(CatalogAccess, ValidNameCountsUtf16UnitsAfterTrimming)
{
    const QString astral = QString::fromUtf8("\xF0\x9F\x90\xB6"); // a dog face, two UTF-16 units
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("  Biscuitlove  \n"), true}, // 12 letters
        {QStringLiteral("Biscuitloves"), true},
        {QStringLiteral("Biscuitlovers"), false}, // 13
        {QStringLiteral(" \n\t "), false},
        {QString(), false},
        {astral.repeated(6), true},
        {astral.repeated(7), false},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(CatalogAccess::validName(name), valid) << name.toStdString();
}

TEST(CatalogMediaURL, AcceptsHttpsAndOnlyLocalPlainHttp)
{
    const QUrl service(QStringLiteral("https://api.palvine.app"));
    const QUrl local3000(QStringLiteral("http://localhost:3000"));
    const struct {
        std::optional<QString> text;
        std::optional<QUrl> base;
        std::optional<QString> expected;
    } cases[] = {
        {std::nullopt, service, std::nullopt},
        {QStringLiteral("/media/covers/corgi.jpg"), service,
         QStringLiteral("https://api.palvine.app/media/covers/corgi.jpg")},
        {QStringLiteral("https://cdn.example.net/c.jpg"), service, QStringLiteral("https://cdn.example.net/c.jpg")},
        {QStringLiteral("https://cdn.example.net/c.jpg"), std::nullopt,
         QStringLiteral("https://cdn.example.net/c.jpg")},
        {QStringLiteral("http://localhost/c.jpg"), service, std::nullopt},
        {QStringLiteral("http://localhost:3000/c.jpg"), local3000, QStringLiteral("http://localhost:3000/c.jpg")},
        {QStringLiteral("/c.jpg"), local3000, QStringLiteral("http://localhost:3000/c.jpg")},
        {QStringLiteral("http://localhost:3000/c.jpg"), QUrl(QStringLiteral("http://localhost:3001")), std::nullopt},
        {QStringLiteral("http://media.example.net/c.jpg"), QUrl(QStringLiteral("http://media.example.net")),
         std::nullopt},
        {QStringLiteral("https://user:pw@cdn.example.net/c.jpg"), service, std::nullopt},
        {QStringLiteral("https://user@cdn.example.net/c.jpg"), service, std::nullopt},
        {QStringLiteral("https://@cdn.example.net/c.jpg"), service, std::nullopt},  // an empty user part
        {QStringLiteral("https://:@cdn.example.net/c.jpg"), service, std::nullopt}, // and password
        {QStringLiteral("//@cdn.example.net/c.jpg"), service, std::nullopt},
        {QStringLiteral("file:///etc/passwd"), service, std::nullopt},
        {QStringLiteral("ftp://cdn.example.net/c.jpg"), service, std::nullopt},
        {QStringLiteral("HTTPS://cdn.example.net/c.jpg"), service, std::nullopt}, // schemes compare exactly
        {QStringLiteral("/c.jpg"), std::nullopt, std::nullopt},
        {QStringLiteral("https://cdn.example.net/a b.jpg"), service, std::nullopt}, // does not parse
    };
    for (const auto& c : cases) {
        const auto resolved = CatalogMediaURL::resolve(c.text, c.base);
        EXPECT_EQ(resolved ? std::optional<QString>(resolved->toString()) : std::nullopt, c.expected)
            << c.text.value_or(QStringLiteral("(none)")).toStdString();
    }
}

TEST(BundledAmbience, AllowsOnlyListedPathsOnTheExactOrigin)
{
    const QUrl origin(QStringLiteral("https://api.palvine.app"));
    const QString listed = QStringLiteral("https://api.palvine.app/audio/scenes/moon-night/night-crickets.m4a");
    const std::pair<QString, bool> cases[] = {
        {listed, true},
        {QStringLiteral("https://api.palvine.app/audio/scenes/cloud-day/morning-piano.mp3"), true},
        {listed + QStringLiteral("?v=2"), false},
        {listed + QStringLiteral("#t=3"), false},
        {QStringLiteral("https://api.palvine.app:8443/audio/scenes/moon-night/night-crickets.m4a"), false},
        {QStringLiteral("http://api.palvine.app/audio/scenes/moon-night/night-crickets.m4a"), false},
        {QStringLiteral("https://cdn.palvine.app/audio/scenes/moon-night/night-crickets.m4a"), false},
        {QStringLiteral("https://me@api.palvine.app/audio/scenes/moon-night/night-crickets.m4a"), false},
        {QStringLiteral("https://api.palvine.app/audio/scenes/moon-night/../moon-night/night-crickets.m4a"), false},
        {QStringLiteral("https://api.palvine.app/api/v1/account/export"), false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(BundledAmbience::allows(QUrl(address), origin), allowed) << address.toStdString();
}

// The shipped list cannot be removed from a running program, so the reading is tested on files.
class BundledAmbienceFiles : public test::TemporaryHome {};

TEST_F(BundledAmbienceFiles, AMissingOrBrokenListAllowsNothing)
{
    const QString folder = path();
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    const QString paths[] = {
        folder + QStringLiteral("/missing.json"),
        write("object.json", R"({"paths": ["/a.m4a"]})"),
        write("mixed.json", R"(["/a.m4a", 3])"),
        write("truncated.json", R"(["/a.m4a")"),
    };
    for (const QString& path : paths)
        EXPECT_TRUE(BundledAmbience::readAllowedPaths(path).isEmpty()) << path.toStdString();
    const QSet<QString> good = BundledAmbience::readAllowedPaths(write("good.json", R"(["/a.m4a"])"));
    EXPECT_EQ(good, QSet<QString>{QStringLiteral("/a.m4a")});

    const QUrl origin(QStringLiteral("https://api.palvine.app"));
    EXPECT_FALSE(BundledAmbience::allows(QUrl(QStringLiteral("https://api.palvine.app/a.m4a")), origin, {}));
    EXPECT_TRUE(BundledAmbience::allows(QUrl(QStringLiteral("https://api.palvine.app/a.m4a")), origin, good));
}

} // namespace palvine
