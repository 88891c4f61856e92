#include "PalvineModels/Chat/MemoryTextRules.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace palvine {

namespace {

CompanionMemory memory(const char* category, const char* content, const char* kind = "fact")
{
    CompanionMemory m;
    m.id = QStringLiteral("mem_1");
    m.kind = QString::fromLatin1(kind);
    m.category = QString::fromLatin1(category);
    m.content = QString::fromUtf8(content);
    m.confidence = 0.8;
    return m;
}

} // namespace

TEST(CompanionMemoryTextRules, GroupsAndSensitivity)
{
    using G = NativeMemoryGroup;
    using S = NativeMemorySensitivity;
    const struct {
        CompanionMemory m;
        G group;
        S sensitivity;
    } cases[] = {
        {memory("person", "Her sister Mia lives in Lyon and loves cooking"), G::people, S::ordinary},
        {memory("name", "Prefers to be called Jo"), G::people, S::ordinary},
        {memory("fact", "Dentist on Friday", "thread"), G::plans, S::ordinary},
        {memory("date", "Birthday is 12 March"), G::plans, S::ordinary},
        {memory("health", "Takes a walk every day"), G::mind, S::health},
        {memory("fact", "Has Diabetes since 2019"), G::mind, S::health},
        {memory("fact", "Trop de maladies cet hiver"), G::mind, S::health}, // inside a longer word
        {memory("fact", "最近身体不太健康"), G::mind, S::health},
        {memory("preference", "Feels lonely on Sunday evenings"), G::mind, S::ordinary},
        {memory("fact", "Plays guitar after work"), G::interests, S::ordinary},
        {memory("fact", "Just bought a bookshelf"), G::interests, S::ordinary},
        {memory("boundary", "Does not want to talk about music lessons"), G::likes, S::boundary},
        {memory("boundary", "Does not want to talk about the hospital"), G::mind, S::health},
        {memory("preference", "Likes tea without sugar"), G::likes, S::ordinary},
        {memory("habit", "Wakes up at six"), G::likes, S::ordinary},
        {memory("Preference", "Likes tea without sugar"), G::mind, S::ordinary}, // categories compare exactly
        {memory("fact", "Has a red bike"), G::mind, S::ordinary},
        {memory("fact", "Healthy breakfast fan"), G::mind, S::ordinary}, // "healthy" is not the bounded word
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nativeGroup(c.m), c.group) << c.m.content.toStdString();
        const NativeChatMemory chat = nativeChatMemory(c.m);
        EXPECT_EQ(chat.group, c.group) << c.m.content.toStdString();
        EXPECT_EQ(chat.sensitivity, c.sensitivity) << c.m.content.toStdString();
        EXPECT_EQ(isHealthMemory(c.m), c.sensitivity == S::health) << c.m.content.toStdString();
    }
}

TEST(CompanionMemoryTextRules, ChatMemoryFields)
{
    const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const std::pair<std::optional<QString>, QDateTime> dates[] = {
        {QStringLiteral("2024-05-01T12:34:56.789Z"),
         QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56, 789), QTimeZone::utc())},
        {QStringLiteral("2024-05-01T12:34:56Z"), QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), QTimeZone::utc())},
        {QStringLiteral("2024-05-01T14:34:56+02:00"),
         QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), QTimeZone::utc())},
        {QStringLiteral("2024-05-01"), distantPast},
        {QStringLiteral("yesterday"), distantPast},
        {std::nullopt, distantPast},
    };
    for (const auto& [text, expected] : dates) {
        CompanionMemory m = memory("fact", "Has a red bike");
        m.createdAt = text;
        EXPECT_EQ(nativeChatMemory(m).createdAt, expected) << text.value_or(QStringLiteral("(none)")).toStdString();
    }

    CompanionMemory m = memory("fact", "Has a red bike");
    m.sourceMessageId = QStringLiteral("msg_9");
    NativeChatMemory chat = nativeChatMemory(m);
    EXPECT_EQ(chat.id, QStringLiteral("mem_1"));
    EXPECT_FALSE(chat.seen);
    EXPECT_EQ(chat.pinnedMessageID, std::nullopt);
    EXPECT_EQ(chat.speaker, std::nullopt);
    m.pinned = true;
    m.evidence = JSONValue::decode(R"({"speaker": "user", "turn": 4})");
    chat = nativeChatMemory(m);
    EXPECT_EQ(chat.pinnedMessageID, QStringLiteral("msg_9"));
    EXPECT_EQ(chat.speaker, QStringLiteral("user"));
    m.pinned = false;
    m.evidence = JSONValue::decode(R"(["user"])");
    chat = nativeChatMemory(m);
    EXPECT_EQ(chat.pinnedMessageID, std::nullopt);
    EXPECT_EQ(chat.speaker, QString()); // evidence without a speaker text gives empty text
}

} // namespace palvine
