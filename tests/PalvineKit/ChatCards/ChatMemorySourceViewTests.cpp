#include "PalvineKit/ChatCards/ChatMemorySourceView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"
#include "tests/support/CoroutineDriver.h"

namespace palvine {
namespace {

using localservice::Answer;

class ChatMemorySourceViewTest : public test::ChatServiceFixture {
protected:
    static QStringList shown(QWidget* view)
    {
        QStringList texts;
        for (const NativeText* text : view->findChildren<NativeText*>())
            texts << text->text();
        return texts;
    }
};

TEST_F(ChatMemorySourceViewTest, ShowsTheMemoryOrSaysItIsMissingOrUnavailable)
{
    ChatMemorySourceView view(client.get(), QStringLiteral("pet_1"), QStringLiteral("mem_0003"));
    show(&view, QSize(420, 300));
    EXPECT_TRUE(view.loading());
    ASSERT_TRUE(test::spinUntil([&] { return !view.loading(); }));
    ASSERT_TRUE(view.memory());
    EXPECT_TRUE(shown(&view).contains(QStringLiteral("Likes oat milk in coffee.")));
    EXPECT_NE(view.findChild<NativeText*>(QStringLiteral("chat.memorySource.date")), nullptr);
    save(&view, QStringLiteral("chat-memory-source"));

    view.setMemoryID(QStringLiteral("mem_gone"));
    EXPECT_TRUE(view.loading()) << "a new identifier loads again from the start";
    ASSERT_TRUE(test::spinUntil([&] { return !view.loading(); }));
    EXPECT_EQ(shown(&view), QStringList{QStringLiteral("This content could not be found.")});
    EXPECT_EQ(view.findChild<NativeButton*>(QStringLiteral("chat.memorySource.retry")), nullptr);

    local.service().routeSequence("GET", QStringLiteral("/api/companions/{id}/memories"),
                                  {Answer::json(500, R"({"error":"down"})")});
    view.load();
    ASSERT_TRUE(test::spinUntil([&] { return !view.loading(); }));
    EXPECT_TRUE(view.failed());
    auto* retry = find<NativeButton>(&view, QStringLiteral("chat.memorySource.retry"));
    local.service().removeRoute("GET", QStringLiteral("/api/companions/{id}/memories"));
    local.service().route("GET", QStringLiteral("/api/companions/{id}/memories"),
                          Answer::json(200, R"({"memories": [{"id": "mem_gone", "kind": "fact", "category": "x",
                                              "content": "Back again.", "confidence": 1, "faded": false}]})"));
    click(retry);
    EXPECT_TRUE(view.loading());
    ASSERT_TRUE(test::spinUntil([&] { return !view.loading(); }));
    EXPECT_EQ(shown(&view), QStringList{QStringLiteral("Back again.")}) << "no date line without a date";
}

} // namespace
} // namespace palvine
