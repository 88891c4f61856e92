#include "PalvineModels/Life/NativeLifeFeature.h"
#include "PalvineModels/Life/NativeLookTransition.h"
#include "PalvineModels/Life/NativeMediaIdentity.h"
#include "PalvineModels/Life/NativeMediaTransfers.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

namespace palvine {

namespace {

using F = NativeLifeFeature;

NativeCapabilities::Features allOn(bool bond = true)
{
    NativeCapabilities::Features features;
    features.bond = bond;
    features.wardrobe = features.moments = features.postcards = features.songs = features.props = features.trip =
        features.walk = true;
    return features;
}

ClientClip clip(const char* kind, const char* status = "ready", bool hasURL = true)
{
    ClientClip c;
    c.kind = QString::fromLatin1(kind);
    c.status = QString::fromLatin1(status);
    if (hasURL)
        c.url = QStringLiteral("https://media.example/") + c.kind;
    return c;
}

ClientScene scene(const char* room, const char* look, QList<ClientClip> clips)
{
    ClientScene s;
    s.id = QString::fromLatin1(room) + u'/' + QString::fromLatin1(look);
    s.roomId = QString::fromLatin1(room);
    s.lookId = QString::fromLatin1(look);
    s.clips = std::move(clips);
    return s;
}

} // namespace

TEST(NativeLifeFeature, RawValuesSymbolsAndTitles)
{
    EXPECT_EQ(F::allCases().size(), 7);
    for (const F feature : F::allCases()) {
        EXPECT_EQ(F::fromRawValue(feature.rawValue()), feature);
        EXPECT_TRUE(NativeCopy::contains("b2." + feature.rawValue(), "en")) << feature.rawValue().toStdString();
        EXPECT_EQ(feature.title(), NativeCopy::text("b2." + feature.rawValue(), NativeCopy::locale()));
    }
    EXPECT_FALSE(F::fromRawValue("Walk"));
    EXPECT_EQ(F(F::trip).symbol(), "suitcase.rolling");
}

TEST(NativeLifeFeature, EnabledNeedsBondAndTheFeatureFlag)
{
    for (const F feature : F::allCases()) {
        EXPECT_FALSE(feature.enabled(allOn(false)));
        EXPECT_FALSE(feature.enabled(std::nullopt));
        EXPECT_TRUE(feature.enabled(allOn()));
    }
    NativeCapabilities::Features some;
    some.bond = true;
    some.walk = false;
    some.songs = true;
    EXPECT_FALSE(F(F::walk).enabled(some));
    EXPECT_FALSE(F(F::trip).enabled(some));
    EXPECT_TRUE(F(F::songs).enabled(some));
}

TEST(NativeLifeFeature, EntriesFollowTheBaseKit)
{
    struct Case {
        const char* kit;
        QList<F> entries;
    };
    const Case cases[] = {
        {"memorial", {F::moments, F::postcards, F::songs, F::props}},
        {"dog", {F::wardrobe, F::moments, F::postcards, F::props, F::trip, F::walk}},
        {"Dog", {}},
        {"human@3", {F::wardrobe, F::moments, F::postcards, F::songs, F::props, F::trip}},
        {"@human", {F::wardrobe, F::moments, F::postcards, F::songs, F::props, F::trip}},
        {"", {}},
        {"@@", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(F::entries(allOn(), QString::fromLatin1(c.kit)), c.entries) << c.kit;
    EXPECT_TRUE(F::entries(std::nullopt, "dog").isEmpty());
}

TEST(NativeLookTransition, Steps)
{
    struct Case {
        const char* from;
        const char* to;
        bool sameRoom;
        std::optional<QStringList> steps;
    };
    const Case cases[] = {
        {"base", "base", true, std::nullopt},
        {"party", "hat", false, std::nullopt},
        {"base", "hat", true, QStringList{"look_in", "idle"}},
        {"hat", "base", true, QStringList{"look_out", "idle"}},
        {"hat", "party", true, QStringList{"look_out", "look_in", "idle"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeLookTransition::steps(c.from, c.to, c.sameRoom), c.steps) << c.from << " " << c.to;
}

TEST(NativeLookTransition, AvailableNeedsReadyClips)
{
    const auto full = QList<ClientClip>{clip("idle"), clip("look_in"), clip("look_out")};
    struct Case {
        ClientScene from;
        ClientScene to;
        bool available;
    };
    const Case cases[] = {
        {scene("kitchen", "base", {}), scene("garden", "base", {clip("idle")}), true},
        {scene("kitchen", "hat", full), scene("garden", "base", full), false},
        {scene("kitchen", "base", full), scene("garden", "base", {clip("idle", "ready", false)}), false},
        {scene("kitchen", "base", full), scene("garden", "base", {clip("idle", "pending")}), false},
        {scene("kitchen", "base", {}), scene("kitchen", "base", {clip("idle")}), true},
        {scene("kitchen", "base", {}), scene("kitchen", "hat", {clip("idle"), clip("look_in")}), true},
        {scene("kitchen", "base", {}), scene("kitchen", "hat", {clip("idle")}), false},
        {scene("kitchen", "hat", {}), scene("kitchen", "base", {clip("idle")}), false},
        {scene("kitchen", "hat", {clip("look_out")}), scene("kitchen", "base", {clip("idle")}), true},
        {scene("kitchen", "hat", {clip("look_out")}), scene("kitchen", "party", {clip("idle")}), false},
        {scene("kitchen", "hat", {clip("look_out")}), scene("kitchen", "party", full), true},
    };
    int row = 0;
    for (const Case& c : cases)
        EXPECT_EQ(NativeLookTransition::available(c.from, c.to), c.available) << "row " << row++;
}

TEST(NativeMediaIdentity, KeyIsTheAddressDigestInHex)
{
    const QUrl address("https://media.example/clips/idle.mp4");
    const QString key = NativeMediaIdentity::key(address);
    EXPECT_TRUE(QRegularExpression("\\A[0-9a-f]{64}\\z").match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(key, NativeMediaIdentity::key(QUrl("https://media.example/clips/idle.mp4")));
    EXPECT_NE(key, NativeMediaIdentity::key(QUrl("https://media.example/clips/idle.mp4?v=2")));
    // The SHA-256 of the text itself.
    EXPECT_EQ(NativeMediaIdentity::key(QUrl("https://a.example/")),
              QString::fromLatin1(QCryptographicHash::hash("https://a.example/", QCryptographicHash::Sha256).toHex()));
}

TEST(NativeMediaTransfers, RecordsAndStopsAtTheLimit)
{
    NativeMediaTransfers counter;
    counter.record(0);
    EXPECT_EQ(counter.bytes(), 0);
    counter.record(1500);
    counter.record(500);
    EXPECT_EQ(counter.bytes(), 2000);
    counter.record(std::numeric_limits<qint64>::max());
    EXPECT_EQ(counter.bytes(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(&NativeMediaTransfers::shared(), &NativeMediaTransfers::shared());
}

} // namespace palvine
