#include "PalvineModels/Agent/AgentNoteAction.h"
#include "PalvineModels/Agent/AgentNoteRequest.h"
#include "PalvineModels/Chat/NativeAgentTurnRequest.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

const QUuid turnId(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
const JSONValue snapshot(JSONValue::Object{{QStringLiteral("room"), JSONValue("garden")},
                                           {QStringLiteral("mood"), JSONValue("calm")}});
const AgentTurnOptions listening{QStringLiteral("exec-1"), true};
const AgentTurnOptions acting{QStringLiteral("exec-1"), false};
const NativeChatPhoto photo{QStringLiteral("uploads/u_1/p_9.jpg"), QStringLiteral("req-77")};

QStringList keys(const NativeAgentTurnRequest& request)
{
    QStringList list = request.body().object().keys();
    list.sort();
    return list;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST(NativeAgentTurnRequest, BuildsTheBodyForEachKindOfTurn)
{
    const QStringList base{QStringLiteral("text"), QStringLiteral("speak"), QStringLiteral("snapshot"),
                           QStringLiteral("client_request_id")};
    const QStringList agent{QStringLiteral("agent_capable"), QStringLiteral("executor_id")};
    const struct {
        const char* name;
        std::optional<NativeChatPhoto> photo;
        bool spoken;
        AgentTurnOptions options;
        QStringList keys;
        bool notes;
        const char* pathEnd;
    } cases[] = {
        {"typed, listening", std::nullopt, false, listening, base, false, "/turns"},
        {"typed, acting", std::nullopt, false, acting, base + agent, true, "/turns"},
        {"spoken", std::nullopt, true, listening, base + QStringList{QStringLiteral("input_mode")}, false, "/turns"},
        {"spoken with photo", photo, true, acting, base + agent + QStringList{QStringLiteral("key")}, true,
         "/life/chat"},
    };
    for (const auto& c : cases) {
        const NativeAgentTurnRequest request(turnId, QStringLiteral("hi"), true, snapshot, c.photo, c.spoken,
                                             c.options);
        EXPECT_EQ(keys(request), sorted(c.keys)) << c.name;
        EXPECT_EQ(request.supportsNotes(), c.notes) << c.name;
        EXPECT_EQ(request.hasPhoto(), c.photo.has_value()) << c.name;
        EXPECT_EQ(request.path(QStringLiteral("pet_42")),
                  QStringLiteral("api/native/v1/companions/pet_42") + QLatin1String(c.pathEnd))
            << c.name;
    }

    const NativeAgentTurnRequest spoken(turnId, QString(), false, JSONValue(), std::nullopt, true, acting);
    EXPECT_EQ(spoken.body()["input_mode"].string(), QStringLiteral("voice"));
    EXPECT_EQ(spoken.body()["client_request_id"].string(), QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
    EXPECT_EQ(spoken.body()["text"], JSONValue(QString()));
    EXPECT_EQ(spoken.body()["speak"], JSONValue(false));
    EXPECT_TRUE(spoken.body().object().contains(QStringLiteral("snapshot")));
    EXPECT_EQ(spoken.body()["snapshot"].kind(), JSONValue::Kind::null);
    EXPECT_EQ(spoken.body()["executor_id"].string(), QStringLiteral("exec-1"));

    const NativeAgentTurnRequest withPhoto(turnId, QStringLiteral("look"), false, snapshot, photo, false, listening);
    EXPECT_EQ(withPhoto.body()["client_request_id"].string(), QStringLiteral("req-77"));
    EXPECT_EQ(withPhoto.body()["key"].string(), QStringLiteral("uploads/u_1/p_9.jpg"));
    EXPECT_EQ(withPhoto.body()["snapshot"], snapshot);
}

TEST(NativeAgentTurnRequest, WithoutAgentCapabilityKeepsEverythingElse)
{
    const NativeAgentTurnRequest request(turnId, QStringLiteral("hi"), false, snapshot, std::nullopt, false, acting);
    const NativeAgentTurnRequest plain = request.withoutAgentCapability();
    EXPECT_EQ(plain.id(), request.id());
    EXPECT_EQ(plain.hasPhoto(), request.hasPhoto());
    EXPECT_FALSE(plain.supportsNotes());
    EXPECT_EQ(keys(plain), sorted({QStringLiteral("text"), QStringLiteral("speak"), QStringLiteral("snapshot"),
                                   QStringLiteral("client_request_id")}));
    EXPECT_EQ(plain.body()["client_request_id"], request.body()["client_request_id"]);
    EXPECT_EQ(plain.withoutAgentCapability().body(), plain.body());
}

TEST(AgentNote, ActionsAndRequests)
{
    const std::pair<const char*, std::optional<AgentNoteAction>> actions[] = {
        {"undo", AgentNoteAction::undo},
        {"redo", AgentNoteAction::redo},
        {"retry", AgentNoteAction::retry},
        {"Undo", std::nullopt},
        {"", std::nullopt},
        {" retry", std::nullopt},
    };
    for (const auto& [text, action] : actions)
        EXPECT_EQ(agentNoteAction(QString::fromLatin1(text)), action) << text;
    EXPECT_EQ(wireString(AgentNoteAction::retry) + QStringLiteral("-note"), QStringLiteral("retry-note"));

    const AgentNoteRequest first(QStringLiteral("pet_42"), QStringLiteral("Buy oat milk"));
    const AgentNoteRequest second(QStringLiteral("pet_42"), QStringLiteral("Buy oat milk"));
    EXPECT_NE(first, second);
    EXPECT_EQ(first, first);
}

} // namespace palvine
