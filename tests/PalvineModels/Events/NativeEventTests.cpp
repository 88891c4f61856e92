#include "PalvineModels/Events/NativeEvent.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

template <typename T> T wire(const char* json)
{
    return coding::decode<T>(QByteArray(json), coding::wire);
}

} // namespace

TEST(NativeEvent, DecodesTheInboxList)
{
    const auto summary = wire<NativeEventSummary>(R"({"updated_at": "2024-05-01T08:00:00Z", "unread_count": 2,
        "pending_count": 1, "has_more": false, "events": [
        {"id": "e1", "kind": "proposal", "unread": true, "status": "pending", "occurred_at": "2024-05-01T07:00:00Z",
         "due_at": "2024-05-02T09:00:00Z"},
        {"id": "e2", "kind": "said", "unread": false, "status": "done", "due_at": null, "extra": 1}]})");
    ASSERT_EQ(summary.events.size(), 2);
    EXPECT_EQ(summary.events.at(0).dueAt, "2024-05-02T09:00:00Z");
    EXPECT_FALSE(summary.events.at(1).occurredAt || summary.events.at(1).dueAt);

    const auto empty = wire<NativeEventSummary>(
        R"({"updated_at": "t", "unread_count": 0, "pending_count": 0, "has_more": true, "events": []})");
    EXPECT_TRUE(empty.events.isEmpty() && empty.hasMore);

    EXPECT_THROW(wire<NativeEventSummary>(
                     R"({"updated_at": "t", "unread_count": "2", "pending_count": 0, "has_more": true, "events": []})"),
                 DecodingError);
    for (const char* missing : {"id", "kind", "unread", "status"}) {
        QJsonObject event{{"id", "e"}, {"kind", "k"}, {"unread", true}, {"status", "s"}};
        event.remove(QString::fromLatin1(missing));
        const QJsonObject list{
            {"updated_at", "t"},
            {"unread_count", 0},
            {"pending_count", 0},
            {"has_more", false},
            {"events", QJsonArray{QJsonObject{{"id", "ok"}, {"kind", "k"}, {"unread", true}, {"status", "s"}}, event}}};
        EXPECT_THROW(coding::decode<NativeEventSummary>(JSONValue(QJsonValue(list)), coding::wire), DecodingError)
            << missing;
    }
}

TEST(NativeEvent, EqualityIncludesOptionalTimes)
{
    const NativeEvent a{"e", "reminder", true, "scheduled", std::nullopt, QStringLiteral("2024-05-02T09:00:00Z")};
    NativeEvent b = a;
    EXPECT_EQ(a, b);
    b.dueAt.reset();
    EXPECT_NE(a, b);
}

TEST(NativeEvent, DetailOptionalPartsMustBeWholeWhenPresent)
{
    const char* event = R"("event": {"id": "e", "kind": "reminder", "unread": false, "status": "scheduled"})";
    const auto bare = wire<NativeEventDetail>(QByteArray("{").append(event).append("}").constData());
    EXPECT_FALSE(bare.notice || bare.task);

    const auto full = wire<NativeEventDetail>(QByteArray("{")
                                                  .append(event)
                                                  .append(R"(,
        "notice": {"key": "said", "params": {"line": "See you soon", "userName": "Ana"}},
        "task": {"id": "t1", "tool": "reminder", "text": "Water the plants", "due_at": "2024-05-02T09:00:00Z",
                 "status": "scheduled"}})")
                                                  .constData());
    EXPECT_EQ(full.notice->params.value("line"), "See you soon");
    EXPECT_TRUE(full.notice->params.contains("userName")); // parameter names are data, never converted
    EXPECT_FALSE(full.task->deliveredAt);

    const char* broken[] = {
        R"(, "notice": {"key": "said"}})",
        R"(, "notice": {"key": "said", "params": {"count": 2}}})",
        R"(, "task": {"id": "t1", "text": "x", "due_at": "d", "status": "s"}})",
    };
    for (const char* tail : broken)
        EXPECT_THROW(wire<NativeEventDetail>(QByteArray("{").append(event).append(tail).constData()), DecodingError)
            << tail;
    EXPECT_TRUE(wire<NativeNotice>(R"({"key": "said", "params": {}})").params.isEmpty());

    const auto task = full.task.value();
    EXPECT_EQ(coding::encodeToBytes(task, coding::wire),
              QByteArray(R"({"due_at":"2024-05-02T09:00:00Z","id":"t1","status":"scheduled","text":"Water the plants",)"
                         R"("tool":"reminder"})"));
}

} // namespace palvine
