#include "PalvineModels/Chat/ChatAttachment.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

std::optional<ChatAttachment> read(const char* json)
{
    return ChatAttachment::from(JSONValue::decode(QByteArray(json)));
}

ChatAttachment attachment(ChatAttachment::Kind kind, std::optional<QString> sourceID, std::optional<QString> text,
                          std::optional<QString> date, std::optional<QString> tool, std::optional<QString> shareID)
{
    return ChatAttachment{kind, sourceID, text, date, tool, shareID};
}

const auto none = std::optional<QString>();

} // namespace

TEST(ChatAttachment, ReadsEachKindOfAttachment)
{
    using Kind = ChatAttachment::Kind;
    const std::pair<const char*, std::optional<ChatAttachment>> cases[] = {
        {R"({"type": "memory_card", "id": "m1", "text": "Your first walk by the river", "date": "2024-04-02", "share_id": "s9"})",
         attachment(Kind::memory, QStringLiteral("m1"), QStringLiteral("Your first walk by the river"),
                    QStringLiteral("2024-04-02"), none, QStringLiteral("s9"))},
        {R"({"type": "memory_card", "id": "m1", "text": "Walk", "date": ""})", std::nullopt},
        {R"({"type": "life_photo", "id": "p1", "url": "https://cdn.palvine.app/p1.jpg", "taken_at": "2024-05-01T08:00:00Z",
             "caption": "Morning nap"})",
         attachment(Kind::photo, QStringLiteral("p1"), QStringLiteral("Morning nap"),
                    QStringLiteral("2024-05-01T08:00:00Z"), none, none)},
        {R"({"type": "life_photo", "id": "p1", "url": "https://cdn.palvine.app/p1.jpg", "taken_at": "2024-05-01"})",
         attachment(Kind::photo, QStringLiteral("p1"), none, QStringLiteral("2024-05-01"), none, none)},
        {R"({"type": "life_photo", "id": "p1", "taken_at": "2024-05-01"})", std::nullopt},
        {R"({"type": "song", "id": "so1", "title": "Rainy Tuesday", "share_id": 42})",
         attachment(Kind::song, QStringLiteral("so1"), QStringLiteral("Rainy Tuesday"), none, none, none)},
        {R"({"type": "song", "title": "Rainy Tuesday"})", std::nullopt},
        {R"({"type": "game_invite", "tool": "focus"})",
         attachment(Kind::tool, none, none, none, QStringLiteral("focus"), none)},
        {R"({"type": "game_invite", "tool": "Focus"})", std::nullopt},
        {R"({"type": "game_invite", "tool": "chess"})", std::nullopt},
        {R"({"type": "voice_note", "id": "v1"})", std::nullopt},
        {R"({"id": "m1", "text": "t", "date": "d"})", std::nullopt},
        {R"([{"type": "song", "id": "so1", "title": "t"}])", std::nullopt},
        {R"("song")", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(read(json), expected) << json;
    EXPECT_EQ(ChatAttachment::from(std::nullopt), std::nullopt);
}

TEST(ChatAttachment, MessagesAndKindNames)
{
    ChatMessage message;
    message.id = QStringLiteral("msg_1");
    message.role = QStringLiteral("pet");
    EXPECT_EQ(typedAttachment(message), std::nullopt);
    message.attachment = JSONValue::decode(R"({"type": "game_invite", "tool": "breathe", "id": "inv_3"})");
    EXPECT_EQ(typedAttachment(message)->sourceID, QStringLiteral("inv_3"));

    EXPECT_EQ(ChatAttachment::kindFromRawValue(QStringLiteral("photo")), ChatAttachment::Kind::photo);
    EXPECT_EQ(ChatAttachment::kindFromRawValue(QStringLiteral("Photo")), std::nullopt);
    EXPECT_EQ(ChatAttachment::rawValue(ChatAttachment::Kind::tool), QStringLiteral("tool"));
}

} // namespace palvine
