#include "PalvineKit/Chat/ChatBodyDelivery.h"
#include "PalvineKit/Chat/NativeReplyBody.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace palvine;
using namespace palvine::test;

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

ChatReply replyWith(std::optional<QString> action)
{
    ChatReply reply;
    reply.action = std::move(action);
    return reply;
}

QCoro::Task<bool> answer(bool value)
{
    co_return value;
}

} // namespace

TEST(NativeReplyBody, ChoosesTheAfterActionByTheFirstRuleThatApplies)
{
    const NativeReplyBody::Walk walk{QStringLiteral("nap"), QStringLiteral("bedroom")};
    EXPECT_EQ(NativeReplyBody::after(replyWith(QStringLiteral("stand")), true, walk), NativeReplyBody::After(walk));
    EXPECT_EQ(NativeReplyBody::after(replyWith(QStringLiteral("easel")), true, std::nullopt),
              NativeReplyBody::After(NativeReplyBody::StationBack{QStringLiteral("easel")}));
    EXPECT_EQ(NativeReplyBody::after(replyWith(std::nullopt), true, std::nullopt), std::nullopt);
}

TEST(NativeReplyBody, FindsWalksOnlyAtTheFirstMissingEntryOfAKind)
{
    const JSONValue catalog = json(R"({"actions":[
        {"kind":"nap","availability":"here"},
        {"kind":"nap","availability":"missing"},
        {"kind":"nap","availability":"missing","elsewhere":"bedroom"},
        {"kind":"paint","availability":"missing","elsewhere":"studio"},
        {"kind":"bake","availability":"missing","elsewhere":""}]})");
    struct Case {
        const char* kind;
        std::optional<NativeReplyBody::Walk> walk;
    };
    const Case cases[] = {
        {"nap", std::nullopt}, // the first missing entry has no room
        {"paint", NativeReplyBody::Walk{QStringLiteral("paint"), QStringLiteral("studio")}},
        {"bake", std::nullopt},
        {"", std::nullopt},
        {"swim", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeReplyBody::walk(QString::fromLatin1(c.kind), catalog), c.walk) << c.kind;
    EXPECT_EQ(NativeReplyBody::walk(QStringLiteral("nap"), json(R"({"actions":{}})")), std::nullopt);
}

TEST(NativeReplyBody, ListsEachKindOnceForKnownRoomsInCatalogueOrder)
{
    const JSONValue catalog = json(R"({"actions":[
        {"kind":"paint","availability":"missing","elsewhere":"attic"},
        {"kind":"paint","availability":"missing","elsewhere":"studio"},
        {"kind":"paint","availability":"missing","elsewhere":"garden"},
        {"kind":"nap","availability":"missing","elsewhere":"bedroom"},
        {"kind":"read","availability":"here","elsewhere":"bedroom"}]})");
    const QList<NativeReplyBody::Elsewhere> found = NativeReplyBody::elsewhere(
        catalog, {QStringLiteral("studio"), QStringLiteral("garden"), QStringLiteral("bedroom")});
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).walk, (NativeReplyBody::Walk{QStringLiteral("paint"), QStringLiteral("studio")}));
    EXPECT_EQ(found.at(0).id(), QStringLiteral("walk.studio.paint"));
    EXPECT_EQ(found.at(1).id(), QStringLiteral("walk.bedroom.nap"));
}

class BodyDelivery : public testing::Test {
protected:
    std::shared_ptr<Outcome<ChatBodyDelivery::Outcome>> deliver(std::function<bool()> ready,
                                                                std::function<bool()> current, bool presentAnswer,
                                                                CancellationToken token = {})
    {
        std::function<QCoro::Task<bool>()> present = [this, presentAnswer] {
            ++presented;
            return answer(presentAnswer);
        };
        return startDriving(ChatBodyDelivery::deliver(std::move(ready), std::move(current), std::move(present),
                                                      std::move(token), clock));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    int presented = 0;
};

TEST_F(BodyDelivery, PresentsAtOnceWhenReadyAndCancelsWhenNotCurrent)
{
    struct Case {
        const char* name;
        bool current;
        bool presentAnswer;
        ChatBodyDelivery::Outcome outcome;
        int presented;
    };
    const Case cases[] = {
        {"ready and shown", true, true, ChatBodyDelivery::Outcome::presented, 1},
        {"ready, nothing to show", true, false, ChatBodyDelivery::Outcome::unavailable, 1},
        {"not current", false, true, ChatBodyDelivery::Outcome::canceled, 0},
    };
    for (const Case& c : cases) {
        presented = 0;
        int readyAsked = 0;
        const auto outcome = deliver([&] { return ++readyAsked > 0; }, [&] { return c.current; }, c.presentAnswer);
        ASSERT_TRUE(outcome->finished) << c.name;
        EXPECT_EQ(*outcome->value, c.outcome) << c.name;
        EXPECT_EQ(presented, c.presented) << c.name;
        EXPECT_EQ(clock->pendingSleeps(), 0) << c.name;
        if (!c.current) {
            EXPECT_EQ(readyAsked, 0) << c.name;
        }
    }
}

TEST_F(BodyDelivery, WaitsInStepsOfTwentyMillisecondsUntilReady)
{
    bool ready = false;
    const auto outcome = deliver([&] { return ready; }, [] { return true; }, true);
    clock->advance(std::chrono::milliseconds(400));
    EXPECT_FALSE(outcome->finished);
    ready = true;
    clock->advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    EXPECT_EQ(*outcome->value, ChatBodyDelivery::Outcome::presented);
}

TEST_F(BodyDelivery, GivesUpAfterNineThousandStepsOrWhenTheReplyStopsBeingCurrent)
{
    int asked = 0;
    const auto never = deliver([&] { return ++asked < 0; }, [] { return true; }, true);
    clock->advance(std::chrono::milliseconds(20 * 9000));
    ASSERT_TRUE(spinUntil([&] { return never->finished; }));
    EXPECT_EQ(*never->value, ChatBodyDelivery::Outcome::unavailable);
    EXPECT_EQ(asked, 9000);

    bool current = true;
    const auto stale = deliver([] { return false; }, [&] { return current; }, true);
    clock->advance(std::chrono::milliseconds(100));
    current = false;
    clock->advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(spinUntil([&] { return stale->finished; }));
    EXPECT_EQ(*stale->value, ChatBodyDelivery::Outcome::canceled);

    CancellationSource source;
    const auto cancelled = deliver([] { return false; }, [] { return true; }, true, source.token());
    source.cancel();
    ASSERT_TRUE(spinUntil([&] { return cancelled->finished; }));
    EXPECT_EQ(*cancelled->value, ChatBodyDelivery::Outcome::canceled);
    EXPECT_EQ(presented, 0);
}

TEST(NativeReplyBody, AStationBackTheLifeScriptCannotAnswerIsNoStepBack)
{
    // The life script has no station step-back yet: its failure reads as "stay".
    LifeRuntime runtime;
    const auto asked = run(NativeReplyBody::stationBack(QStringLiteral("easel"), &runtime));
    ASSERT_FALSE(asked.error) << describe(asked.error);
    EXPECT_FALSE(*asked.value);
    const auto empty = run(NativeReplyBody::stationBack(QString(), &runtime));
    EXPECT_FALSE(*empty.value);
}
