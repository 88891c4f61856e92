#include "PalvineMac/Shell/MacMoveToApplications.h"
#include "PalvineMac/Shell/MacUpdater.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace palvine {

TEST(MacUpdaterTest, OnlyAnHttpsFeedWithAHostAndALongEnoughKeyConfiguresUpdates)
{
    const QString key40(40, QLatin1Char('k'));
    const QString key39(39, QLatin1Char('k'));
    const auto info = [](QJsonValue feed, QJsonValue key) {
        QJsonObject object;
        if (!feed.isUndefined())
            object.insert(MacUpdater::feedURLKey, feed);
        if (!key.isUndefined())
            object.insert(MacUpdater::publicKeyKey, key);
        return object;
    };
    const QString feed = QStringLiteral("https://updates.palvine.test/appcast.xml");
    const struct {
        const char* name;
        std::optional<QJsonObject> info;
        bool configured;
    } cases[] = {
        {"https, host, 40", info(feed, key40), true},
        {"39 characters", info(feed, key39), false},
        {"empty key", info(feed, QString()), false},
        {"key not text", info(feed, 1234), false},
        {"no key", info(feed, QJsonValue::Undefined), false},
        {"http", info(QStringLiteral("http://updates.palvine.test/a.xml"), key40), false},
        {"capital HTTPS", info(QStringLiteral("HTTPS://updates.palvine.test/a.xml"), key40), false},
        {"no host", info(QStringLiteral("https:///a.xml"), key40), false},
        {"feed a number", info(42, key40), false},
        {"feed a list", info(QJsonArray{feed}, key40), false},
        {"no feed", info(QJsonValue::Undefined, key40), false},
        {"no information", std::nullopt, false},
        // Characters as a person counts them: 40 accented letters made of two code points each.
        {"40 combined characters", info(feed, QStringLiteral("e\u0301").repeated(40)), true},
        {"39 combined characters", info(feed, QStringLiteral("e\u0301").repeated(39)), false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(MacUpdater::isConfigured(entry.info), entry.configured) << entry.name;
}

TEST(MacMoveToApplicationsTest, TheOfferIsForBundlesOutsideTheApplicationsFoldersOrTranslocated)
{
    const QString home = QStringLiteral("/Users/ada");
    const struct {
        const char* path;
        bool offered;
    } cases[] = {
        {"/Applications/Palvine.app", false},
        {"/Applications/Tools/Palvine.app", false},
        {"/Users/ada/Applications/Palvine.app", false},
        {"/Users/ada/Downloads/Palvine.app", true},
        {"/applications/Palvine.app", true},
        {"/Applications", true},
        {"/Applications/AppTranslocation/X/Palvine.app", true},
        {"/private/var/folders/AppTranslocation/X/d/Palvine.app", true},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(MacMoveToApplications::shouldOfferMove(QString::fromLatin1(entry.path), home), entry.offered)
            << entry.path;

    EXPECT_TRUE(MacMoveToApplications::offerWanted(QStringLiteral("1.2"), std::nullopt));
    EXPECT_FALSE(MacMoveToApplications::offerWanted(QStringLiteral("1.2"), QStringLiteral("1.2")));
    EXPECT_TRUE(MacMoveToApplications::offerWanted(QStringLiteral("1.3"), QStringLiteral("1.2")));
    EXPECT_FALSE(MacMoveToApplications::offerWanted(std::nullopt, QString()));
}

} // namespace palvine
