#include "PalvineModels/Agent/AgentDeviceCall.h"
#include "PalvineModels/Agent/AgentDeviceReceipt.h"
#include "PalvineModels/Agent/AgentExecutorIdentity.h"
#include "PalvineModels/Agent/AgentHelpAllowance.h"
#include "PalvineModels/Agent/AgentServiceError.h"
#include "PalvineModels/Agent/AgentTurnOptions.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

const QByteArray claimedCall = R"({
    "id": "call_81", "task_id": "task_7f3a", "user_id": "u_1", "executor_id": "5b0c7e1a-43f2-4c55-9d6e-7a1f0c2b9e30",
    "executor_generation": 2, "input_digest": "sha256:77aa", "status": "claimed",
    "input": {"title": "Dinner with Mia", "starts_at": "2024-05-03T19:00:00+02:00",
              "ends_at": "2024-05-03T20:30:00+02:00", "tz": "Europe/Paris"}
})";

} // namespace

TEST(AgentDeviceCall, DecodesAClaimedCallAndRefusesAnIncompleteOne)
{
    const auto call = coding::decode<AgentDeviceCall>(claimedCall, coding::wire);
    EXPECT_EQ(call.executorGeneration, 2);
    EXPECT_EQ(call.input.tz, QStringLiteral("Europe/Paris"));
    EXPECT_EQ(coding::decode<AgentDeviceCall>(coding::encode(call, coding::wire), coding::wire), call);

    const JSONValue base = JSONValue::decode(claimedCall);
    JSONValue::Object inputWithoutZone = base["input"].object();
    inputWithoutZone.remove(QStringLiteral("tz"));
    const std::pair<JSONValue, const char*> broken[] = {
        {base.setting(QStringLiteral("input"), JSONValue(inputWithoutZone)), "input.tz"},
        {base.setting(QStringLiteral("executor_generation"), JSONValue("2")), "executor_generation"},
    };
    for (const auto& [json, path] : broken) {
        try {
            coding::decode<AgentDeviceCall>(json, coding::wire);
            ADD_FAILURE() << "decoded: " << path;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.path(), QString::fromLatin1(path));
        }
    }
}

TEST(AgentExecutorIdentity, TravelsUnderIdAndGeneration)
{
    const AgentExecutorIdentity identity{QStringLiteral("5b0c7e1a-43f2-4c55-9d6e-7a1f0c2b9e30"), 4};
    const JSONValue wire = coding::encode(identity, coding::wire);
    EXPECT_EQ(wire.object().keys(), (QStringList{QStringLiteral("generation"), QStringLiteral("id")}));
    EXPECT_EQ(coding::decode<AgentExecutorIdentity>(wire, coding::wire), identity);
    EXPECT_THROW(
        coding::decode<AgentExecutorIdentity>(
            QByteArray(R"({"executor_id": "5b0c7e1a-43f2-4c55-9d6e-7a1f0c2b9e30", "generation": 4})"), coding::wire),
        DecodingError);

    using Key = AgentExecutorIdentity::Key;
    EXPECT_EQ(coding::fromWireString<Key>(QStringLiteral("id")), Key::executorId);
    EXPECT_EQ(coding::fromWireString<Key>(QStringLiteral("generation")), Key::generation);
    EXPECT_EQ(coding::fromWireString<Key>(QStringLiteral("executorId")), std::nullopt);
    EXPECT_EQ(coding::wireString(Key::executorId), QStringLiteral("id"));
}

TEST(AgentDeviceReceipt, SharedReceiptsAndNullDetails)
{
    const auto& unknown = AgentDeviceReceipt::unknown();
    const auto& denied = AgentDeviceReceipt::denied();
    EXPECT_EQ(unknown.outcome, QStringLiteral("unknown"));
    EXPECT_EQ(unknown.receipt["reason"].string(), QStringLiteral("interrupted"));
    EXPECT_NE(unknown, denied);
    EXPECT_EQ(coding::decode<AgentDeviceReceipt>(
                  QByteArray(R"({"outcome": "failed", "receipt": {"reason": "permission_denied"}})"), coding::wire),
              denied);

    const auto nullDetails =
        coding::decode<AgentDeviceReceipt>(QByteArray(R"({"outcome": "done", "receipt": null})"), coding::wire);
    EXPECT_EQ(nullDetails.receipt.kind(), JSONValue::Kind::null);
    EXPECT_THROW(coding::decode<AgentDeviceReceipt>(QByteArray(R"({"outcome": "done"})"), coding::wire), DecodingError);
}

TEST(AgentHelpAllowance, DecodesTheServiceAllowance)
{
    const auto allowance = coding::decode<AgentHelpAllowance>(
        QByteArray(
            R"({"period": "month", "used": 12, "limit": 200, "remaining": 188, "resets_at": "2024-06-01T00:00:00Z"})"),
        coding::wire);
    EXPECT_EQ(allowance,
              (AgentHelpAllowance{QStringLiteral("month"), 12, 200, 188, QStringLiteral("2024-06-01T00:00:00Z")}));
    EXPECT_THROW(coding::decode<AgentHelpAllowance>(
                     QByteArray(R"({"period": "day", "used": 1, "limit": 5, "resets_at": "x"})"), coding::wire),
                 DecodingError);
}

TEST(AgentTurnOptions, AddTheAgentEntriesUnlessListeningOnly)
{
    EXPECT_TRUE((AgentTurnOptions{QStringLiteral("exec-1"), true}.fields().isEmpty()));
    const JSONValue::Object acting = AgentTurnOptions{QString(), false}.fields();
    EXPECT_EQ(acting.size(), 2);
    EXPECT_EQ(acting.value(QStringLiteral("agent_capable")), JSONValue(true));
    EXPECT_EQ(acting.value(QStringLiteral("executor_id")), JSONValue(QString()));
}

TEST(AgentServiceError, ComparesByCaseAndDailyCapMessage)
{
    EXPECT_EQ(AgentServiceError::conflict(), AgentServiceError::conflict());
    EXPECT_FALSE(AgentServiceError::conflict() == AgentServiceError::unavailable());
    EXPECT_FALSE(AgentServiceError::dailyCap(QStringLiteral("Come back tomorrow")) ==
                 AgentServiceError::dailyCap(QString()));
    EXPECT_EQ(AgentServiceError::dailyCap(QStringLiteral("x")).message(), QStringLiteral("x"));
    try {
        throw AgentServiceError::identityMismatch();
    } catch (const AgentServiceError& error) {
        EXPECT_EQ(error.errorCase(), AgentServiceError::Case::identityMismatch);
    }
}

} // namespace palvine
