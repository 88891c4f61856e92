#include "PalvineKit/ChatCards/ChatAttachmentCards.h"
#include "PalvineKit/ChatThread/NativeClipMessageCard.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "tests/support/ViewHarness.h"

#include <QJsonObject>

namespace palvine {
namespace {

JSONValue raw(const QJsonObject& object)
{
    return JSONValue(QJsonValue(object));
}

class ChatAttachmentCardsTest : public test::ViewHarness {
protected:
    QStringList opened;

    std::unique_ptr<ChatAttachmentCards> card(std::optional<JSONValue> value, bool withActions = true)
    {
        ChatAttachmentCards::OpenMemory memory;
        ChatAttachmentCards::OpenTool tool;
        ChatAttachmentCards::OpenSource source;
        if (withActions) {
            memory = [this](const QString& id) { opened << QStringLiteral("memory:") + id; };
            tool = [this](const QString& id) { opened << QStringLiteral("tool:") + id; };
            source = [this](const QString& kind, const QString& id) { opened << kind + QLatin1Char(':') + id; };
        }
        auto view = std::make_unique<ChatAttachmentCards>(std::move(value), memory, tool, source);
        show(view.get(), QSize(320, 200));
        return view;
    }
    static QStringList titles(const ChatAttachmentCards& view)
    {
        QStringList found;
        for (const NativeButton* button : view.buttons())
            found << button->text();
        return found;
    }
};

TEST_F(ChatAttachmentCardsTest, EachKindGetsItsTitleAndButtons)
{
    const struct {
        const char* what;
        QJsonObject json;
        QString title;
        QStringList buttons;
        QStringList clicks;
    } cases[] = {
        {"memory shared from a photo",
         {{"type", "memory_card"},
          {"id", "m1"},
          {"share_id", "life:p9"},
          {"text", "Tea on Sunday"},
          {"date", "2026-05-01"}},
         QStringLiteral("Memory"),
         {QStringLiteral("Open photo"), QStringLiteral("Memory")},
         {QStringLiteral("photo:p9"), QStringLiteral("memory:m1")}},
        {"memory shared elsewhere",
         {{"type", "memory_card"}, {"id", "m1"}, {"share_id", "x:p9"}, {"text", "Tea"}, {"date", "2026-05-01"}},
         QStringLiteral("Memory"),
         {QStringLiteral("Memory")},
         {QStringLiteral("memory:m1")}},
        {"photo",
         {{"type", "life_photo"}, {"id", "p1"}, {"url", "/p1.jpg"}, {"taken_at", "2026-05-01"}},
         QStringLiteral("Photo"),
         {QStringLiteral("Open photo")},
         {QStringLiteral("photo:p1")}},
        {"song",
         {{"type", "song"}, {"id", "s1"}, {"title", "Rain song"}},
         QStringLiteral("Song"),
         {QStringLiteral("Listen")},
         {QStringLiteral("song:s1")}},
        {"tool",
         {{"type", "game_invite"}, {"tool", "focus"}},
         QStringLiteral("Focus"),
         {QStringLiteral("Focus")},
         {QStringLiteral("tool:focus")}},
    };
    for (const auto& c : cases) {
        opened.clear();
        auto view = card(raw(c.json));
        ASSERT_TRUE(view->attachment()) << c.what;
        EXPECT_EQ(view->title(), c.title) << c.what;
        EXPECT_EQ(titles(*view), c.buttons) << c.what;
        for (NativeButton* button : view->buttons())
            click(button);
        EXPECT_EQ(opened, c.clicks) << c.what;
    }
}

TEST_F(ChatAttachmentCardsTest, NothingToShowOrNoOwnerActionMeansNoBox)
{
    EXPECT_TRUE(card(std::nullopt)->isEmpty());
    EXPECT_TRUE(card(raw({{"type", "clip"}, {"url", ""}}))->isEmpty()) << "a clip without address is nothing";
    EXPECT_TRUE(card(raw({{"type", "weather"}}))->isEmpty());
    auto photo = card(raw({{"type", "life_photo"},
                           {"id", "p1"},
                           {"url", "/p1.jpg"},
                           {"taken_at", "2026-05-01"},
                           {"caption", "Beach"}}),
                      false);
    EXPECT_FALSE(photo->isEmpty());
    EXPECT_TRUE(photo->buttons().isEmpty()) << "no owner action, no button";
    auto clip = card(raw({{"type", "video"}, {"url", "/api/explore/c1/clip"}}));
    EXPECT_NE(clip->findChild<NativeClipMessageCard*>(), nullptr);
}

} // namespace
} // namespace palvine
