#include "PalvineModels/Catalogue/CatalogTemplate.h"
#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/Catalogue/NativeCarePreferences.h"
#include "PalvineModels/Catalogue/NativeCatalogOrder.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

CatalogTemplate entry(const QString& id, const char* kit, const char* opensAt = nullptr)
{
    CatalogTemplate t;
    t.id = id;
    if (kit)
        t.kit = QString::fromUtf8(kit);
    if (opensAt)
        t.opensAt = QString::fromUtf8(opensAt);
    return t;
}

// "P1,P2" style lists: P is a person, A an animal.
QList<CatalogTemplate> catalogue(int people, int pets)
{
    QList<CatalogTemplate> list;
    for (int i = 1; i <= std::max(people, pets); ++i) {
        if (i <= pets)
            list.append(entry(QStringLiteral("A%1").arg(i), i % 2 ? "dog" : "cat"));
        if (i <= people)
            list.append(entry(QStringLiteral("P%1").arg(i), i % 2 ? "human" : "memorial"));
    }
    return list;
}

QString ids(const QList<CatalogTemplate>& list)
{
    QStringList result;
    for (const CatalogTemplate& t : list)
        result.append(t.id);
    return result.join(u',');
}

} // namespace

TEST(CatalogTemplate, DecodesAWireEntryAndNamesItsFamily)
{
    const auto t = coding::decode<CatalogTemplate>(QByteArray(R"({
        "id": "tpl_golden_01", "slug": "golden-retriever", "display_name": "Golden Retriever",
        "breed": "Golden Retriever", "species": "dog", "kit": "dog", "personality_preset": "playful",
        "personality_profile": {"energy": 0.8, "warmth_level": 0.9}, "interests": ["fetch", "naps"],
        "cover_url": "/media/catalog/golden-retriever/cover.jpg", "featured_profile": {"tagline": "Sunny and loyal"},
        "recommended": true, "opens_at": null})"),
                                                   coding::wire);
    EXPECT_EQ(t.personalityProfile.value()["warmth_level"].number(), 0.9);
    EXPECT_EQ(t.interests, (QStringList{"fetch", "naps"}));
    EXPECT_EQ(t.featuredProfile->tagline, QStringLiteral("Sunny and loyal"));
    EXPECT_FALSE(t.featuredProfile->introduction);
    EXPECT_FALSE(t.opensAt);

    const std::pair<const char*, const char*> families[] = {
        {"human", "adopt.tabs.person"}, {"memorial", "adopt.tabs.person"}, {"dog", "adopt.tabs.pet"},
        {"cat", "adopt.tabs.pet"},      {"animal", "adopt.tabs.pet"},      {"human_memorial", "native.companion"},
        {"dog@2", "native.companion"},  {"Dog", "native.companion"},       {nullptr, "native.companion"},
    };
    for (const auto& [kit, key] : families)
        EXPECT_EQ(entry("t", kit).familyLabelKey(), QString::fromUtf8(key)) << (kit ? kit : "(none)");

    const auto noProfile = coding::decode<CatalogTemplate>(
        QByteArray(R"({"id": "t", "slug": "s", "display_name": "d", "species": "x", "personality_preset": "p",
                       "featured_profile": null, "personality_profile": null})"),
        coding::wire);
    EXPECT_FALSE(noProfile.featuredProfile);
    EXPECT_FALSE(noProfile.personalityProfile);
    EXPECT_THROW(coding::decode<CatalogTemplate>(QByteArray(R"({"id": "t", "slug": "s", "display_name": "d",
                                                      "species": "x", "personality_preset": "p", "recommended": "yes"})"),
                                                 coding::wire),
                 DecodingError);
}

TEST(NativeCatalogOrder, FamilyKeepsExactKitsInOrder)
{
    const QList<CatalogTemplate> list{entry("a", "dog"),     entry("b", "human"),  entry("c", "dog@2"),
                                      entry("d", nullptr),   entry("e", "animal"), entry("f", "human_memorial"),
                                      entry("g", "memorial")};
    EXPECT_EQ(ids(NativeCatalogOrder::family(list, false)), QStringLiteral("a,e"));
    EXPECT_EQ(ids(NativeCatalogOrder::family(list, true)), QStringLiteral("b,g"));
}

TEST(NativeCatalogOrder, HomeInterleavesUpToFourTemplates)
{
    struct Case {
        int people;
        int pets;
        const char* expected;
    };
    const Case cases[] = {
        {5, 5, "P1,A1,P2,A2"}, {1, 5, "P1,A1,A2,A3"}, {5, 1, "P1,A1,P2,P3"}, {0, 5, "A1,A2,A3,A4"},
        {3, 0, "P1,P2,P3"},    {2, 2, "P1,A1,P2,A2"}, {1, 1, "P1,A1"},       {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(NativeCatalogOrder::home(catalogue(c.people, c.pets), {}, std::nullopt)),
                  QString::fromUtf8(c.expected))
            << c.people << " people, " << c.pets << " pets";
}

TEST(NativeCatalogOrder, HomeHonoursOpeningFirstPetsAndTheFeaturedTemplate)
{
    QList<CatalogTemplate> list = catalogue(3, 4);
    list.append(entry("P0", "human", "2026-04-01T00:00:00Z")); // not open yet
    const auto home = [&](const QStringList& firstPets, const char* featured) {
        return ids(NativeCatalogOrder::home(list, firstPets,
                                            featured ? std::optional(QString::fromUtf8(featured)) : std::nullopt));
    };
    EXPECT_EQ(home({}, "P0"), QStringLiteral("P1,A1,P2,A2"));
    EXPECT_EQ(home({"A3", "A4", "A3"}, nullptr), QStringLiteral("P1,A3,P2,A4"));
    EXPECT_EQ(home({"A4", "A2", "A4"}, nullptr), QStringLiteral("P1,A4,P2,A2"));
    EXPECT_EQ(home({}, "P3"), QStringLiteral("P3,A1,P1,A2"));
    EXPECT_EQ(home({}, "A2"), QStringLiteral("A2,P1,A1,P2"));
    EXPECT_EQ(home({}, "A3"), QStringLiteral("P1,A1,P2,A2")); // a pet outside the ones taken stays out
}

TEST(NativeCatalogOrder, DefaultNameTrimsAndCutsToTwelveUnits)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  Biscuit \n"), QStringLiteral("Biscuit")},
        {QStringLiteral("\u3000Golden Retriever\u0085"), QStringLiteral("Golden Retri")},
        {QStringLiteral("Mr  Whiskers the Third"), QStringLiteral("Mr  Whiskers")},
        {QStringLiteral("Eleven char X"), QStringLiteral("Eleven char")},
        {QStringLiteral("\t \u2028"), QString()},
        {QStringLiteral("abcdefghijk") + smile, QStringLiteral("abcdefghijk") + QChar(QChar::ReplacementCharacter)},
        {QStringLiteral("abcdefghij") + smile, QStringLiteral("abcdefghij") + smile},
        {QStringLiteral("\u00a0Nala\u00a0"), QStringLiteral("Nala")},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(NativeCatalogOrder::defaultName(name), expected) << name.toStdString();
}

TEST(CompanionAction, DecodesTheEngineListWithItsOwnKeys)
{
    const auto actions = coding::decode<QList<CompanionAction>>(
        QByteArray(R"([{"id": "feed", "requires": "awake", "label": "Give a treat", "icon": "fork.knife",
                        "effect": {"affectionDelta": 2, "clip": "treat_offer"}},
                       {"id": "nap", "requires": "tired", "label": "Nap", "icon": "moon", "effect": null}])"),
        coding::propertyNames);
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].requires_, QStringLiteral("awake"));
    EXPECT_EQ(actions[0].effect["affectionDelta"].number(), 2);
    EXPECT_TRUE(actions[1].effect.isNull());
    EXPECT_THROW(coding::decode<QList<CompanionAction>>(
                     QByteArray(R"([{"id": "nap", "requires": "tired", "label": "Nap", "icon": "moon"}])")),
                 DecodingError);
}

TEST(NativeCarePreferences, AcceptsAnyLevelButRequiresConsent)
{
    const auto prefs = coding::decode<NativeCarePreferences>(
        QByteArray(R"({"level": "weekly", "email_consent": true})"), coding::wire);
    EXPECT_EQ(prefs.level, QStringLiteral("weekly"));
    EXPECT_TRUE(prefs.emailConsent);
    EXPECT_EQ(coding::encode(prefs, coding::wire), JSONValue::decode(R"({"level": "weekly", "email_consent": true})"));
    EXPECT_THROW(coding::decode<NativeCarePreferences>(QByteArray(R"({"level": "low"})"), coding::wire), DecodingError);
}

} // namespace palvine
