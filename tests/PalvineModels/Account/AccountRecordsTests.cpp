#include "PalvineModels/Account/AuthUser.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Account/StateResponse.h"
#include "tests/PalvineModels/fixtures/ModelsFixtures.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

CompanionDetail fixtureDetail()
{
    return coding::decode<CompanionDetail>(test::modelsFixture("companion-detail.json"), coding::wire);
}

// The fixture's companion with `patch` merged over its top-level keys.
CompanionSummary companion(const JSONValue::Object& patch)
{
    JSONValue pet = JSONValue::decode(test::modelsFixture("companion-detail.json"))["pet"];
    for (auto it = patch.cbegin(); it != patch.cend(); ++it)
        pet = pet.setting(it.key(), it.value());
    return coding::decode<CompanionSummary>(pet, coding::wire);
}

} // namespace

TEST(AuthUser, EntersOnlyWithAgeConfirmationAndTheCurrentConsent)
{
    struct Case {
        const char* json;
        bool consent;
        bool enter;
    };
    const Case cases[] = {
        {R"("age_confirmed_at": "", "ai_data_consent_at": "x", "ai_data_consent_version": "2026-11")", true, true},
        {R"("age_confirmed_at": "2026-01-02T10:00:00Z", "ai_data_consent_at": "", "ai_data_consent_version": "2026-11")",
         false, false},
        {R"("age_confirmed_at": "a", "ai_data_consent_at": "b", "ai_data_consent_version": "2026-11 ")", false, false},
        {R"("age_confirmed_at": "a", "ai_data_consent_at": "b", "ai_data_consent_version": "2026-10")", false, false},
        {R"("age_confirmed_at": "a", "ai_data_consent_at": "b")", false, false},
        {R"("ai_data_consent_at": "b", "ai_data_consent_version": "2026-11")", true, false},
        {R"("age_confirmed_at": null, "ai_data_consent_at": "b", "ai_data_consent_version": "2026-11")", true, false},
    };
    for (const Case& c : cases) {
        const QByteArray json = QStringLiteral(R"({"id": "u1", "email": "sam@example.com", "name": "Sam", %1})")
                                    .arg(QString::fromUtf8(c.json))
                                    .toUtf8();
        const auto user = coding::decode<AuthUser>(json, coding::wire);
        EXPECT_EQ(user.hasCurrentAIDataConsent(), c.consent) << c.json;
        EXPECT_EQ(user.canEnterNativeApp(), c.enter) << c.json;
    }
    EXPECT_THROW(coding::decode<AuthUser>(QByteArray(R"({"id": "u1", "name": "Sam"})"), coding::wire), DecodingError);
    const auto noPicture =
        coding::decode<AuthUser>(QByteArray(R"({"id": "u1", "email": "e", "name": "n", "image": null})"), coding::wire);
    EXPECT_EQ(noPicture.image, std::nullopt);
}

TEST(CompanionDetail, DecodesTheServiceDetailOfACompanion)
{
    const CompanionDetail detail = fixtureDetail();
    EXPECT_EQ(detail.pet.name, QStringLiteral("Biscuit"));
    EXPECT_EQ(detail.pet.template_->displayName, QStringLiteral("Golden Retriever"));
    EXPECT_EQ(detail.pet.state.touchZonesTotal->value(QStringLiteral("head")), 57);
    EXPECT_TRUE(detail.pet.settings["welcome_seen"].boolean()); // settings keep the service's keys
    EXPECT_EQ(detail.pet.kitId(), QStringLiteral("dog@2"));
    EXPECT_FALSE(detail.pet.needsPreparation());
    ASSERT_TRUE(detail.pack);
    EXPECT_EQ(detail.scenes.size(), 2);
    EXPECT_EQ(detail.build.value()["ready_clips"].number(), 6);
    EXPECT_EQ(detail.stateRevision, 18);
    EXPECT_EQ(detail.mediaRevision, QStringLiteral("m-2026-03-14T18:00:00Z-7"));

    const auto companions = coding::decode<QList<CompanionSummary>>(
        JSONValue::decode(test::modelsFixture("companions.json"))["pets"], coding::wire);
    ASSERT_EQ(companions.size(), 2);
    EXPECT_EQ(companions[1].state.annoyedUntil, 1773515400000.0);
    EXPECT_TRUE(companions[1].needsPreparation());
}

TEST(CompanionDetail, RequiresScenesButNotAPackAndFailsWithABadClip)
{
    JSONValue wire = JSONValue::decode(test::modelsFixture("companion-detail.json"));
    const auto without = [&](const char* key) {
        JSONValue::Object object = wire.object();
        object.remove(QString::fromUtf8(key));
        return JSONValue(object);
    };
    EXPECT_THROW(coding::decode<CompanionDetail>(without("scenes"), coding::wire), DecodingError);
    EXPECT_THROW(coding::decode<CompanionDetail>(without("pet"), coding::wire), DecodingError);
    const auto bare = coding::decode<CompanionDetail>(
        without("pack").setting("scenes", JSONValue::Array{}).setting("build", JSONValue()), coding::wire);
    EXPECT_FALSE(bare.pack);
    EXPECT_FALSE(bare.build);
    EXPECT_TRUE(bare.scenes.isEmpty());

    JSONValue pack = wire["pack"];
    JSONValue::Array clips = pack["clips"].array();
    clips.append(JSONValue::decode(R"({"kind": "look_in"})"));
    try {
        coding::decode<CompanionDetail>(wire.setting("pack", pack.setting("clips", clips)), coding::wire);
        ADD_FAILURE() << "a pack with a clip without status decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.path(), QStringLiteral("pack.clips[4].status"));
    }
}

TEST(CompanionDetail, ReplacingThePetKeepsTheMediaOfTheDetail)
{
    const CompanionDetail detail = fixtureDetail();
    CompanionDetail other = detail;
    other.pack.reset();
    other.pet.name = QStringLiteral("Biscuit II");
    other.stateRevision.reset();
    other.mediaRevision = QStringLiteral("other");
    const CompanionDetail result = detail.replacingPet(other);
    EXPECT_EQ(result.pet.name, QStringLiteral("Biscuit II"));
    EXPECT_EQ(result.stateRevision, std::nullopt);
    EXPECT_TRUE(result.pack);
    EXPECT_EQ(result.mediaRevision, detail.mediaRevision);
    EXPECT_EQ(detail.pet.name, QStringLiteral("Biscuit"));
}

TEST(CompanionSummary, KitIdTakesOnlyAUsableKit)
{
    struct Case {
        JSONValue::Object patch;
        const char* kit;
    };
    const JSONValue noTemplate;
    const Case cases[] = {
        {{{"resolved_kit", JSONValue("dog")}, {"repair_required", JSONValue(true)}}, ""},
        {{{"resolved_kit", JSONValue("human_memorial@2")}}, "human_memorial@2"},
        {{{"resolved_kit", JSONValue("bird")}}, ""}, // does not fall back to the template's "dog"
        {{{"resolved_kit", JSONValue("dog@0")}}, ""},
        {{{"resolved_kit", JSONValue("Dog")}}, ""},
        {{{"resolved_kit", JSONValue("dog@")}}, ""},
        {{{"resolved_kit", JSONValue("dog@12")}}, "dog@12"},
        {{{"resolved_kit", JSONValue("dog\n")}}, ""},
        {{{"resolved_kit", JSONValue()}}, "dog"},
        {{{"resolved_kit", JSONValue()}, {"template", noTemplate}}, ""},
        {{{"resolved_kit", JSONValue()}, {"repair_required", JSONValue(false)}}, "dog"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(companion(c.patch).kitId(), QString::fromUtf8(c.kit)) << c.patch.keys().join(u',').toStdString();
}

TEST(CompanionSummary, NeedsPreparationUnlessTheWelcomeWasSeen)
{
    const JSONValue absent;
    struct Case {
        JSONValue preparing;
        JSONValue hasPreparation;
        JSONValue settings;
        bool needs;
    };
    const JSONValue seen = JSONValue::decode(R"({"welcome_seen": true})");
    const Case cases[] = {
        {JSONValue(true), absent, seen, true},
        {absent, absent, JSONValue(JSONValue::Object{}), false},
        {JSONValue(false), JSONValue(false), JSONValue(), false},
        {absent, JSONValue(true), seen, false},
        {absent, JSONValue(true), JSONValue(), true},
        {absent, JSONValue(true), JSONValue(JSONValue::Object{}), true},
        {absent, JSONValue(true), JSONValue::decode(R"({"welcome_seen": false})"), true},
        {absent, JSONValue(true), JSONValue::decode(R"({"welcome_seen": "true"})"), true},
        {absent, JSONValue(true), JSONValue::decode(R"({"welcome_seen": 1})"), true},
        {absent, JSONValue(true), JSONValue::decode(R"([{"welcome_seen": true}])"), true},
    };
    for (const Case& c : cases) {
        const CompanionSummary pet =
            companion({{"preparing", c.preparing}, {"has_preparation", c.hasPreparation}, {"settings", c.settings}});
        EXPECT_EQ(pet.needsPreparation(), c.needs) << c.settings.jsonString().toStdString();
    }
}

TEST(CompanionSummary, SettingsAreRequiredButMayBeNull)
{
    JSONValue::Object pet = JSONValue::decode(test::modelsFixture("companion-detail.json"))["pet"].object();
    pet.remove(QStringLiteral("settings"));
    EXPECT_THROW(coding::decode<CompanionSummary>(JSONValue(pet), coding::wire), DecodingError);
    EXPECT_EQ(companion({{"settings", JSONValue()}}).settings.kind(), JSONValue::Kind::null);
    EXPECT_THROW(companion({{"day_count", JSONValue(1.5)}}), DecodingError);
    EXPECT_THROW(companion({{"preparing", JSONValue("yes")}}), DecodingError); // wrong type in an optional
}

TEST(PersistedState, BuildsTheEngineTouchStateWithItsOwnKeys)
{
    const PersistedState full = fixtureDetail().pet.state;
    EXPECT_EQ(full.nativeTouchState(), JSONValue::decode(R"({"touches_day": "2026-03-14", "touches_today": 3.0,
        "touch_zones_today": {"head": 2, "belly": 1}, "touch_zones_total": {"head": 57, "belly": 21, "paw": 4},
        "last_seen_at": "2026-03-14T18:22:05Z"})"));

    const auto bare = coding::decode<PersistedState>(
        QByteArray(R"({"affection": 0, "streak_days": 0, "touches_day": "2026-03-15", "touches_today": 0})"),
        coding::wire);
    EXPECT_EQ(bare.nativeTouchState(), JSONValue::decode(R"({"touches_day": "2026-03-15", "touches_today": 0,
        "touch_zones_today": {}, "touch_zones_total": {}, "last_seen_at": null})"));
}

TEST(StateResponse, DecodesTheAnswerToAStateWrite)
{
    const auto response = coding::decode<StateResponse>(
        QByteArray(R"({"state": {"affection": 43, "streak_days": 6, "touches_day": "2026-03-14", "touches_today": 4,
                       "touch_zones_today": {"head": 3, "belly": 1}}, "settings": null, "scene_id": "scene_living_base",
                       "state_revision": 19})"),
        coding::wire);
    EXPECT_EQ(response.stateRevision, 19);
    EXPECT_EQ(response.state.touchZonesToday->value(QStringLiteral("head")), 3);
    EXPECT_TRUE(response.settings.isNull());
    EXPECT_THROW(coding::decode<StateResponse>(QByteArray(R"({"state": {}, "settings": {}, "scene_id": "s",
                                                              "state_revision": 1})"),
                                               coding::wire),
                 DecodingError);
}

} // namespace palvine
