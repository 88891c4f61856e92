#include "PalvineModels/Plaza/PlazaBlockedAuthor.h"
#include "PalvineModels/Plaza/PlazaCategoryVisibility.h"
#include "PalvineModels/Plaza/PlazaLike.h"
#include "PalvineModels/Plaza/PlazaShare.h"
#include "PalvineModels/Plaza/PlazaShelf.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

JSONValue workJSON()
{
    return JSONValue::decode(R"({"id": "w1", "author_handle": "mia", "name": "Biscuit", "kit": "dog",
        "category": "dog", "breed": "corgi", "personality": "playful", "personality_secondary": "calm",
        "cover_url": "/media/w1.jpg", "cover_focus_x": 0.4, "cover_aspect": 0.75, "clip_url": "/media/w1.mp4",
        "likes": 12, "liked": true, "mine": false, "published_at": "2024-05-01T09:30:00Z",
        "adopt": {"state": "open", "href": "/plaza/adopt?template=t42"}, "extra": 1})");
}

} // namespace

TEST(PlazaWork, DecodesTheWireWithOptionalFieldsAbsent)
{
    const PlazaWork work = coding::decode<PlazaWork>(workJSON(), coding::wire);
    EXPECT_EQ(work.authorHandle, "mia");
    EXPECT_EQ(work.coverFocusX, 0.4);
    EXPECT_EQ(work.likes, 12);
    EXPECT_EQ(work.adopt.templateID(), "t42");
    EXPECT_EQ(coding::decode<PlazaWork>(coding::encode(work, coding::wire), coding::wire), work);

    JSONValue lean = workJSON();
    for (const char* key : {"author_handle", "breed", "personality_secondary", "clip_url"})
        lean = lean.setting(key, JSONValue());
    const PlazaWork leanWork = coding::decode<PlazaWork>(lean, coding::wire);
    EXPECT_FALSE(leanWork.authorHandle || leanWork.breed || leanWork.personalitySecondary || leanWork.clipUrl);

    EXPECT_EQ(coding::decode<PlazaWork>(workJSON().setting("cover_focus_x", 1), coding::wire).coverFocusX, 1.0);
    for (const auto& [key, value] :
         std::initializer_list<std::pair<const char*, JSONValue>>{{"cover_focus_x", JSONValue(QStringLiteral("0.5"))},
                                                                  {"cover_focus_x", JSONValue()},
                                                                  {"adopt", JSONValue()},
                                                                  {"likes", JSONValue(1.5)},
                                                                  {"liked", JSONValue(1)}}) {
        JSONValue broken = workJSON().setting(key, value);
        EXPECT_THROW(coding::decode<PlazaWork>(broken, coding::wire), DecodingError) << key;
    }
}

TEST(PlazaWork, TemplateIDReadsTheFirstTemplateItemOfAnOpenAdoption)
{
    struct Case {
        QString state;
        std::optional<QString> href;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"open", "/plaza/adopt?template=t42&from=plaza", "t42"},
        {"open", "?from=plaza&template=a&template=b", "a"},
        {"open", "?template&template=b", std::nullopt},
        {"open", "https://example.com/adopt?template=caf%C3%A9%26x", QString::fromUtf8("café&x")},
        {"open", "/plaza/adopt", std::nullopt},
        {"open", "/plaza/adopt?from=plaza", std::nullopt},
        {"open", "?template=%zz", std::nullopt},
        {"closed", "/plaza/adopt?template=t42&from=plaza", std::nullopt},
        {"Open", "/plaza/adopt?template=t42", std::nullopt},
        {"open", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ((PlazaWork::Adopt{c.state, c.href}.templateID()), c.expected) << c.href.value_or("-").toStdString();
}

TEST(PlazaWork, FamilyIsPersonOnlyForHumanKits)
{
    const std::pair<QString, QString> cases[] = {
        {"human", "person"}, {"memorial", "person"}, {"Human", "animal"}, {"dog", "animal"}, {"", "animal"}};
    for (const auto& [kit, family] : cases) {
        PlazaWork work;
        work.kit = kit;
        EXPECT_EQ(work.family(), family) << kit.toStdString();
    }
}

TEST(PlazaRecords, ShelvesSharesAndBlocksDecode)
{
    const auto shelf = coding::decode<PlazaShelf>(
        JSONValue::decode(
            R"({"categories": [{"key": "all", "count": 3, "state": "open"}], "items": [], "page": 0, "more": false})"),
        coding::wire);
    EXPECT_TRUE(shelf.items.isEmpty());
    EXPECT_THROW(
        coding::decode<PlazaShelf>(JSONValue::decode(R"({"categories": [], "items": [], "page": 0})"), coding::wire),
        DecodingError);

    const auto share = coding::decode<PlazaShare>(
        JSONValue::decode(R"({"name": "Biscuit", "kit": "dog", "consent": true, "live": null})"), coding::wire);
    EXPECT_FALSE(share.live || share.last || share.lock);
    const auto taken = coding::decode<PlazaShare>(
        JSONValue::decode(
            R"({"name": "B", "kit": "dog", "consent": false, "last": {"status": "taken_down", "reason": "ip"}})"),
        coding::wire);
    EXPECT_EQ(taken.last->reason, "ip");

    const auto blocked = coding::decode<PlazaBlockedAuthor>(
        JSONValue::decode(R"({"author_handle": "mia", "created_at": "2024-05-01T09:30:00Z"})"), coding::wire);
    EXPECT_EQ(blocked.id(), "mia");
    const auto like = coding::decode<PlazaLike>(JSONValue::decode(R"({"liked": true, "likes": 13})"), coding::wire);
    EXPECT_EQ(like.likes, 13);
}

TEST(PlazaCategoryVisibility, ShowsAllAndTheSortedKeysThatHoldWorks)
{
    struct Case {
        QList<PlazaCategory> categories;
        QStringList expected;
    };
    const auto c = [](const QString& key, qint64 count) { return PlazaCategory{key, count, "open"}; };
    const Case cases[] = {
        {{}, {}},
        {{c("all", 12), c("cat", 5), c("dog", 0)}, {}},
        {{c("all", 12), c("dog", 3), c("cat", 5)}, {"all", "cat", "dog"}},
        {{c("cat", 5), c("cat", 2), c("all", 7)}, {}},
        {{c("anime", 1), c("adult", 2), c("small", -1), c("original", 4)}, {"all", "adult", "anime", "original"}},
        {{c("Dog", 1), c("cat", 1)}, {"all", "Dog", "cat"}},
        {{c("All", 1), c("cat", 1)}, {"all", "All", "cat"}},
        // Canonically equal keys count once; scalars above the surrogate range sort after U+FFxx.
        {{c(QString::fromUtf8("caf\u00e9"), 1), c(QString::fromUtf8("cafe\u0301"), 1)}, {}},
        {{c(QString::fromUtf8("\U0001F436"), 1), c(QString::fromUtf8("\uFF21"), 1)},
         {"all", QString::fromUtf8("\uFF21"), QString::fromUtf8("\U0001F436")}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PlazaCategoryVisibility::keys(test.categories), test.expected);
}

} // namespace palvine
