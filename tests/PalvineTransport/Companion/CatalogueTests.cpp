#include "PalvineTransport/Transport/Endpoints/CatalogueEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using localservice::RecordedRequest;

namespace {

QJsonObject bodyOf(const RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

QByteArray templatesJSON(const QStringList& ids)
{
    QByteArray json = "{\"templates\":[";
    for (qsizetype i = 0; i < ids.size(); ++i) {
        json += (i ? "," : "") + QByteArray(R"({"id":")") + ids[i].toUtf8() +
                R"(","slug":"s","display_name":"D","species":"dog","personality_preset":"calm"})";
    }
    return json + "]}";
}

} // namespace

using Catalogue = ClientFixture;

TEST_F(Catalogue, AllTemplatesThenThePeopleOnesWithoutRemovingDuplicates)
{
    const auto outcome = run(client->catalogue().templates());
    ASSERT_FALSE(outcome.error) << describe(outcome.error);
    QStringList ids;
    for (const CatalogTemplate& entry : *outcome.value)
        ids << entry.id;
    EXPECT_EQ(ids, QStringList({"tpl_shiba", "tpl_tabby", "tpl_ren"}));
    ASSERT_EQ(service().requests().size(), 2);
    QSet<QByteArray> queries;
    for (const auto& request : service().requests())
        queries.insert(request.query);
    const QByteArray locale = NativeCopy::locale().toUtf8();
    EXPECT_EQ(queries, QSet<QByteArray>({"locale=" + locale, "family=person&locale=" + locale}));

    service().route("GET", "/api/catalog", [](const RecordedRequest& request) {
        const bool people = request.queryValue("family") == QStringLiteral("person");
        return Answer::json(200, templatesJSON(people ? QStringList{"t1", "t2"} : QStringList{"t1"}));
    });
    const auto doubled = run(client->catalogue().templates());
    ASSERT_FALSE(doubled.error);
    ASSERT_EQ(doubled.value->size(), 3);
    EXPECT_EQ(doubled.value->at(0).id, "t1");
    EXPECT_EQ(doubled.value->at(1).id, "t1");
}

TEST_F(Catalogue, EitherReadFailingFailsTheWhole)
{
    service().route("GET", "/api/catalog", [](const RecordedRequest& request) {
        if (request.queryValue("family") == QStringLiteral("person"))
            return Answer::json(500, R"({"error":"down"})");
        return Answer::json(200, templatesJSON({"t1"}));
    });
    const auto people = palvineError(run(client->catalogue().templates()).error);
    ASSERT_TRUE(people);
    EXPECT_EQ(people->status(), 500);

    // The general read fails at once: its error wins while the other read is still out.
    service().route("GET", "/api/catalog", [](const RecordedRequest& request) {
        if (request.queryValue("family") == QStringLiteral("person"))
            return Answer::json(200, templatesJSON({"t1"})).after(std::chrono::milliseconds(200));
        return Answer::json(403, R"({"error":"no"})");
    });
    const auto general = palvineError(run(client->catalogue().templates()).error);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->status(), 403);
}

TEST_F(Catalogue, AdoptionBodyFollowsTheTemplate)
{
    CatalogTemplate pet;
    pet.id = "tpl_shiba";
    pet.kit = "dog";
    pet.personalityPreset = "playful";
    pet.personalityProfile = JSONValue(JSONValue::Object{{"energy", JSONValue("high")}});
    CatalogTemplate memorial = pet;
    memorial.kit = "memorial";
    CatalogTemplate bare = pet;
    bare.kit.reset();
    bare.personalityProfile.reset();

    const QString address = NativeCopy::text("adopt.detail.address_default", NativeCopy::locale());
    struct Row {
        const char* name;
        CatalogTemplate from;
        QString typed;
        std::optional<JSONValue> profile;
        QString custom;
        std::optional<QString> personality;
        QJsonObject expected;
    };
    const QJsonObject energy{{"energy", "high"}};
    const QList<Row> rows{
        {"pet with its profile", pet, " Kumo the  cat \n", std::nullopt, "", std::nullopt,
         QJsonObject{{"template_id", "tpl_shiba"},
                     {"name", "Kumo the  cat"},
                     {"user_address", address},
                     {"personality", "playful"},
                     {"personality_profile", energy},
                     {"personality_custom", ""}}},
        {"memorial with custom text", memorial, "Nana", std::nullopt, "gentle", QString(""),
         QJsonObject{{"template_id", "tpl_shiba"},
                     {"name", "Nana"},
                     {"user_address", QJsonValue::Null},
                     {"personality", ""},
                     {"personality_profile", QJsonValue::Null},
                     {"personality_custom", "gentle"}}},
        {"no kit, no profile", bare, "Bo", std::nullopt, "", std::nullopt,
         QJsonObject{{"template_id", "tpl_shiba"},
                     {"name", "Bo"},
                     {"user_address", address},
                     {"personality", "playful"},
                     {"personality_profile", QJsonValue::Null},
                     {"personality_custom", ""}}},
        {"given profile wins", bare, "Bo", JSONValue(JSONValue::Object{{"pace", JSONValue("slow")}}), "x",
         QString("shy"),
         QJsonObject{{"template_id", "tpl_shiba"},
                     {"name", "Bo"},
                     {"user_address", address},
                     {"personality", "shy"},
                     {"personality_profile", QJsonObject{{"pace", "slow"}}},
                     {"personality_custom", "x"}}},
    };
    EXPECT_TRUE(NativeCopy::contains("adopt.detail.address_default", "en"));
    for (const Row& row : rows) {
        service().clearRequests();
        const auto outcome =
            run(client->catalogue().adopt(row.from, row.typed, row.profile, row.custom, row.personality));
        ASSERT_FALSE(outcome.error) << row.name << describe(outcome.error);
        ASSERT_EQ(service().requests().size(), 1);
        EXPECT_EQ(bodyOf(service().requests()[0]), row.expected) << row.name;
    }
}

TEST_F(Catalogue, CreationBodyAddsTheProfileOnlyWhenThereIsOne)
{
    struct Row {
        std::optional<JSONValue> profile;
        QString custom;
        QJsonObject extra;
    };
    const QList<Row> rows{
        {std::nullopt, "", {}},
        {std::nullopt, " ", QJsonObject{{"personality_profile", QJsonValue::Null}, {"personality_custom", " "}}},
        {JSONValue(true), "", QJsonObject{{"personality_profile", true}, {"personality_custom", ""}}},
    };
    for (const Row& row : rows) {
        service().clearRequests();
        const auto outcome =
            run(client->catalogue().createCompanion("tpl_ren", " Ren ", "warm", row.profile, row.custom));
        ASSERT_FALSE(outcome.error) << describe(outcome.error);
        QJsonObject expected{{"template_id", "tpl_ren"}, {"name", " Ren "}, {"personality", "warm"}};
        for (auto it = row.extra.begin(); it != row.extra.end(); ++it)
            expected.insert(it.key(), it.value());
        ASSERT_EQ(service().requests().size(), 1);
        const auto request = service().requests()[0];
        EXPECT_EQ(bodyOf(request), expected);
        EXPECT_FALSE(request.header("X-Palvine-Collection-Version"));
    }
    service().route("POST", "/api/companions", Answer::json(201, R"({"id":"pet_kumo"})"));
    EXPECT_TRUE(
        run(client->catalogue().createCompanion("tpl_ren", "Ren", "warm", std::nullopt, "")).errorAs<DecodingError>());
}
