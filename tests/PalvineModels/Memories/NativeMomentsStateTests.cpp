#include "PalvineModels/Memories/NativeMomentsState.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

QStringList identities(const NativeMomentsState& state)
{
    QStringList result;
    for (const JSONValue& item : state.items)
        result.append(NativeMomentsState::id(item));
    return result;
}

NativeMomentsState loaded()
{
    NativeMomentsState state;
    state.apply(json(R"({"items": [{"subject": {"kind": "daily", "id": "1"}, "title": "A"},
                                   {"subject": {"kind": "travel", "id": "2"}},
                                   {"subject": {"kind": "daily", "id": "3"}}], "next": "c2"})"),
                false);
    return state;
}

} // namespace

TEST(NativeMomentsState, Identity)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"subject": {"kind": "daily", "id": "7"}})", "daily:7"},
        {R"({"subject": {"kind": "daily", "id": 7}})", "daily:"},
        {R"({"subject": {"kind": "daily"}})", "daily:"},
        {R"({"subject": {}})", ":"},
        {R"({"title": "x"})", ":"},
        {R"("just text")", ":"},
    };
    for (const auto& [item, identity] : cases)
        EXPECT_EQ(NativeMomentsState::id(json(item)), identity) << item;
}

TEST(NativeMomentsState, FilterAndQuery)
{
    struct Case {
        const char* tab;
        const char* kind;
        const char* tabAfter;
        const char* kindAfter;
        bool cleared;
    };
    const Case cases[] = {
        {"life", "travel", "life", "travel", true}, {"shorts", "daily", "shorts", "all", true},
        {"life", "video", "all", "all", false},     {"Life", "all", "all", "all", false},
        {"all", "all", "all", "all", true},
    };
    for (const Case& c : cases) {
        NativeMomentsState state = loaded();
        state.filter(c.tab, c.kind);
        EXPECT_EQ(state.tab, c.tabAfter) << c.tab << c.kind;
        EXPECT_EQ(state.kind, c.kindAfter) << c.tab << c.kind;
        EXPECT_EQ(state.items.isEmpty(), c.cleared) << c.tab << c.kind;
        EXPECT_EQ(!state.next, c.cleared) << c.tab << c.kind;
    }
    NativeMomentsState shorts;
    shorts.tab = "shorts";
    shorts.kind = "daily";
    EXPECT_EQ(shorts.query(), (QMap<QString, QString>{{"tab", "shorts"}, {"kind", "all"}}));
}

TEST(NativeMomentsState, ApplyKeepsTheFirstOfEachIdentity)
{
    NativeMomentsState state = loaded();
    EXPECT_EQ(state.next, "c2");
    state.apply(json(R"({"items": [{"subject": {"kind": "daily", "id": "1"}, "title": "B"},
                                   {"subject": {"kind": "daily", "id": "4"}}], "next": ""})"),
                true);
    EXPECT_EQ(identities(state), (QStringList{"daily:1", "travel:2", "daily:3", "daily:4"}));
    EXPECT_EQ(state.items.at(0)["title"].string(), "A");
    EXPECT_FALSE(state.next);

    state.apply(json(R"({"items": [{"subject": {"kind": "daily"}}, {"subject": {"kind": "daily", "id": 5}},
                                   {"title": "no subject"}, {"subject": {"kind": "daily", "id": "6"}}], "next": 3})"),
                false);
    EXPECT_EQ(identities(state), (QStringList{"daily:", ":", "daily:6"}));
    EXPECT_FALSE(state.next);

    state.apply(json(R"({"next": "c9"})"), false);
    EXPECT_TRUE(state.items.isEmpty());
    EXPECT_EQ(state.next, "c9");
    state.apply(json("[]"), false);
    EXPECT_FALSE(state.next);
}

TEST(NativeMomentsState, FeedbackRemoveAndToggle)
{
    const JSONValue second = json(R"({"kind": "travel", "id": "2"})");
    NativeMomentsState state = loaded();
    for (const char* refused : {R"("LIKE")", R"("love")", "1", "true", "{}"}) {
        state.feedback(second, json(refused));
        EXPECT_TRUE(state.items.at(1)["feedback"].isNull()) << refused;
    }
    state.feedback(second, json(R"("like")"));
    EXPECT_EQ(state.items.at(1)["feedback"].string(), "like");
    state.feedback(second, JSONValue());
    EXPECT_TRUE(state.items.at(1).object().contains("feedback"));
    EXPECT_EQ(state.items.at(1)["feedback"].kind(), JSONValue::Kind::null);

    // A null subject matches items without one; only the first gets the feedback.
    NativeMomentsState loose;
    loose.items = {json(R"("text")"), json(R"({"title": "x"})")};
    loose.feedback(JSONValue(), json(R"("dislike")"));
    EXPECT_EQ(loose.items.at(0), json(R"({"feedback": "dislike"})"));
    EXPECT_EQ(loose.items.at(1), json(R"({"title": "x"})"));
    loose.remove(JSONValue());
    EXPECT_TRUE(loose.items.isEmpty());

    state.remove(json(R"({"kind": "travel", "id": "99"})"));
    EXPECT_EQ(state.items.size(), 3);
    state.remove(second);
    EXPECT_EQ(identities(state), (QStringList{"daily:1", "daily:3"}));
    EXPECT_EQ(state.next, "c2");

    const JSONValue liked = json(R"({"feedback": "like"})");
    EXPECT_EQ(NativeMomentsState::toggled(liked, "like"), JSONValue());
    EXPECT_EQ(NativeMomentsState::toggled(liked, "dislike"), JSONValue(QStringLiteral("dislike")));
    EXPECT_EQ(NativeMomentsState::toggled(json("{}"), "like"), JSONValue(QStringLiteral("like")));
    state.stopPaging();
    EXPECT_FALSE(state.next);
}

} // namespace palvine
