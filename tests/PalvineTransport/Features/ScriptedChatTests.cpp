#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "tests/PalvineTransport/Features/FeaturesFixture.h"

using namespace palvine;
using namespace palvine::test;

namespace {

struct Heard {
    QString deltas;
    QList<ChatEvent::Case> kinds;
    std::optional<ChatReply> complete;
    std::exception_ptr error;
    bool ended = false;
};

QCoro::Task<void> listen(ChatEventStream stream, std::shared_ptr<Heard> heard)
{
    try {
        while (std::optional<ChatEvent> event = co_await stream.next()) {
            heard->kinds.append(event->kind());
            if (event->kind() == ChatEvent::Case::delta)
                heard->deltas += *event->text();
            if (event->kind() == ChatEvent::Case::complete)
                heard->complete = *event->chatReply();
        }
    } catch (...) {
        heard->error = std::current_exception();
    }
    heard->ended = true;
}

} // namespace

using ScriptedChat = FeaturesFixture;

// The local service's chat answers with its script in pieces, as the real one streams a reply.
TEST_F(ScriptedChat, RepliesStreamInPiecesThenWhole)
{
    for (int turn = 0; turn < 2; ++turn) {
        auto heard = std::make_shared<Heard>();
        listen(client->chat().stream("pet_mochi", "hello", false, JSONValue(JSONValue::Object{}), std::nullopt, false,
                                     std::nullopt),
               heard);
        ASSERT_TRUE(spinUntil([&] { return heard->ended; }));
        ASSERT_FALSE(heard->error) << describe(heard->error);
        ASSERT_TRUE(heard->complete);
        EXPECT_GT(heard->kinds.count(ChatEvent::Case::delta), 2);
        EXPECT_EQ(heard->deltas, heard->complete->say);
        EXPECT_EQ(heard->kinds.first(), ChatEvent::Case::opened);
        EXPECT_EQ(heard->kinds.last(), ChatEvent::Case::complete);
        EXPECT_EQ(heard->complete->messageId, QStringLiteral("msg_local_%1").arg(turn));
    }
}
