#include "PalvineKit/ChatThread/NativeChatFeedbackRow.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "PalvineKit/ChatThread/NativeChatReplyMenu.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"
#include "tests/PalvineKit/ChatThread/FeedbackStateStandIn.h"
#include "tests/support/CoroutineDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace palvine {
namespace {

const QString pet = QStringLiteral("pet_1");

ChatMessage reply(const QString& id = QStringLiteral("r1"), std::optional<ChatFeedbackMark> feedback = std::nullopt)
{
    ChatMessage message;
    message.id = id;
    message.role = QStringLiteral("pet");
    message.content = QStringLiteral("Hello there.");
    message.source = QStringLiteral("llm");
    message.feedback = std::move(feedback);
    return message;
}

class ChatFeedbackRowTest : public test::ChatServiceFixture {
protected:
    NativeChatFeedbackStore store;
    test::StandInFeedbackState chat;

    std::unique_ptr<NativeChatFeedbackRow> row(const ChatMessage& message, bool withChat, bool revealed = false)
    {
        auto view = std::make_unique<NativeChatFeedbackRow>(message, QStringLiteral("Mochi"), pet, client.get(), &store,
                                                            revealed, withChat ? &chat : nullptr);
        show(view.get(), QSize(480, 200));
        return view;
    }
    static QStringList chipTexts(const NativeChatFeedbackRow& view)
    {
        QStringList texts;
        for (const NativeButton* chip : view.buttons(QStringLiteral("chat.feedback.reason")))
            texts << chip->text();
        return texts;
    }
};

TEST_F(ChatFeedbackRowTest, ControlsShowOnHoverOrWithAMarkAndKeepTheirRoom)
{
    auto plain = row(reply(), false);
    EXPECT_FALSE(plain->controlsShown());
    const int height = plain->sizeHint().height();
    plain->setRevealed(true);
    EXPECT_TRUE(plain->controlsShown());
    EXPECT_EQ(plain->sizeHint().height(), height) << "hidden controls keep their room";
    auto marked = row(reply(QStringLiteral("r2"), ChatFeedbackMark{QStringLiteral("dislike"), std::nullopt}), false);
    EXPECT_TRUE(marked->controlsShown());
    EXPECT_TRUE(marked->dislikeButton()->isChecked());
}

TEST_F(ChatFeedbackRowTest, StoreModeDislikeOpensTheFiveReasonsAndTheCaption)
{
    const ChatMessage message = reply();
    auto view = row(message, false, true);
    click(view->likeButton());
    EXPECT_TRUE(chipTexts(*view).isEmpty()) << "a like shows no chips";
    click(view->dislikeButton());
    settle();
    EXPECT_EQ(chipTexts(*view).size(), 5);
    EXPECT_TRUE(view->notes().contains(QStringLiteral("Thanks, that helps.")));
    save(view.get(), QStringLiteral("chat-feedback-store"));
    click(view->buttons(QStringLiteral("chat.feedback.reason"))[2]);
    settle();
    EXPECT_EQ(store.mark(message), (ChatFeedbackMark{QStringLiteral("dislike"), QStringLiteral("too_long")}));
    click(view->buttons(QStringLiteral("chat.feedback.reason"))[2]);
    settle();
    EXPECT_EQ(store.mark(message), (ChatFeedbackMark{QStringLiteral("dislike"), std::nullopt}))
        << "the selected chip again leaves the dislike without a reason";
    ASSERT_TRUE(test::spinUntil([&] { return !store.sending(message.id); }));
}

TEST_F(ChatFeedbackRowTest, PairedModeAsksTheChatStateAndShowsItsReasons)
{
    chat.caps.pairedFeedback = true;
    const ChatMessage message = reply();
    auto view = row(message, true, true);
    click(view->likeButton());
    EXPECT_EQ(chat.calls_, QStringList{QStringLiteral("rate:like:r1")});
    EXPECT_TRUE(store.mark(message) == std::nullopt) << "the store is not used in paired mode";

    const struct {
        QString kind;
        int chips;
    } cases[] = {{QStringLiteral("like"), 3}, {QStringLiteral("dislike"), 6}};
    for (const auto& c : cases) {
        chat.marks.insert(message.id, ChatFeedbackMark{c.kind, std::nullopt});
        chat.askingID = message.id;
        chat.announce();
        EXPECT_EQ(chipTexts(*view).size(), c.chips) << c.kind.toStdString();
        EXPECT_EQ(view->buttons(QStringLiteral("chat.feedback.close")).size(), 1);
    }
    click(view->buttons(QStringLiteral("chat.feedback.reason"))[3]);
    click(view->buttons(QStringLiteral("chat.feedback.close"))[0]);
    chat.askingID.reset();
    chat.thankingID = message.id;
    chat.shorterID = message.id;
    chat.announce();
    EXPECT_TRUE(view->notes().contains(QStringLiteral("Thanks! Noted.")));
    click(view->buttons(QStringLiteral("chat.feedback.yes"))[0]);
    EXPECT_EQ(chat.calls_.mid(1), (QStringList{QStringLiteral("reason:too_long"), QStringLiteral("close"),
                                               QStringLiteral("length:short")}));
    save(view.get(), QStringLiteral("chat-feedback-paired"));
}

TEST_F(ChatFeedbackRowTest, VersionsStepWithinTheirRangeAndStopAtThree)
{
    chat.vary = true;
    const ChatMessage message = reply();
    auto view = row(message, true, true);
    EXPECT_EQ(view->buttons(QStringLiteral("chat.feedback.alternate")).size(), 1) << "no entry: another version only";
    EXPECT_TRUE(view->buttons(QStringLiteral("chat.feedback.step")).isEmpty());

    chat.versions.insert(message.id, NativeReplyAlternates(QStringLiteral("a"), {QStringLiteral("b")}, 0));
    chat.announce();
    auto arrows = view->buttons(QStringLiteral("chat.feedback.step"));
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_FALSE(arrows[0]->isEnabled());
    EXPECT_TRUE(arrows[1]->isEnabled());
    click(arrows[1]);
    EXPECT_EQ(chat.calls_.last(), QStringLiteral("step:1"));

    chat.versions.insert(message.id,
                         NativeReplyAlternates(QStringLiteral("a"), {QStringLiteral("b"), QStringLiteral("c")}, 2));
    chat.announce();
    arrows = view->buttons(QStringLiteral("chat.feedback.step"));
    EXPECT_FALSE(arrows[1]->isEnabled());
    EXPECT_TRUE(view->buttons(QStringLiteral("chat.feedback.alternate")).isEmpty());
    EXPECT_TRUE(view->notes().contains(NativeCopy::text(QStringLiteral("chatb.maxVersions"), NativeCopy::locale())));

    chat.working = true;
    chat.announce();
    EXPECT_FALSE(view->isEnabled()) << "busy disables every control";
    chat.replacingID = message.id;
    chat.announce();
    EXPECT_EQ(view->likeButton(), nullptr) << "nothing shows while another version is made";
}

TEST_F(ChatFeedbackRowTest, ReplyMenuOffersWhatTheMessageAllows)
{
    const auto names = [](QMenu* menu) {
        QStringList found;
        for (const QAction* action : menu->actions())
            found << (action->isSeparator() ? QStringLiteral("|") : action->objectName().section(QLatin1Char('.'), 2));
        return found;
    };
    const ChatMessage rateable = reply(QStringLiteral("r1"));
    ChatMessage mine = reply(QStringLiteral("u1"));
    mine.role = QStringLiteral("user");
    mine.source.reset();
    int reports = 0;
    const auto report = [&reports] { ++reports; };
    chat.caps.pins = true;
    chat.versions.insert(rateable.id, NativeReplyAlternates(QStringLiteral("a"), {QStringLiteral("b")}, 1));

    QWidget a, b, c, d, e;
    const NativeChatReplyMenu::Feedback feedback{rateable, QStringLiteral("Mochi"), pet, client.get(), &store};
    auto* full = NativeChatReplyMenu::attach(
        &a, feedback, NativeChatReplyMenu::Chat{&chat, rateable, QStringLiteral("Mochi")}, report);
    EXPECT_EQ(names(full->menu()),
              (QStringList{QStringLiteral("pin"), QStringLiteral("like"), QStringLiteral("dislike"),
                           QStringLiteral("copy"), QStringLiteral("|"), QStringLiteral("report")}));
    auto* bubble = NativeChatReplyMenu::attach(&b, feedback, std::nullopt, report);
    EXPECT_EQ(names(bubble->menu()), (QStringList{QStringLiteral("like"), QStringLiteral("dislike"),
                                                  QStringLiteral("|"), QStringLiteral("report")}));
    EXPECT_EQ(bubble->accessibleActions().size(), 3);
    auto* reduced = NativeChatReplyMenu::attach(
        &c, std::nullopt, NativeChatReplyMenu::Chat{&chat, mine, QStringLiteral("Mochi")}, report);
    EXPECT_EQ(names(reduced->menu()),
              (QStringList{QStringLiteral("pin"), QStringLiteral("copy"), QStringLiteral("report")}));
    EXPECT_TRUE(reduced->accessibleActions().isEmpty()) << "the reduced menu adds no accessible report";
    EXPECT_EQ(NativeChatReplyMenu::attach(&d, std::nullopt, std::nullopt, {}), nullptr);
    auto* reportOnly = NativeChatReplyMenu::attach(&e, std::nullopt, std::nullopt, report);
    EXPECT_EQ(names(reportOnly->menu()), QStringList{QStringLiteral("report")});
    reportOnly->accessibleActions().first()->trigger();
    EXPECT_EQ(reports, 1);

    // Copy puts the version on screen on the clipboard; like goes through the store outside paired mode.
    full->menu()->findChild<QAction*>(QStringLiteral("chat.menu.copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("b"));
    full->menu()->findChild<QAction*>(QStringLiteral("chat.menu.like"))->trigger();
    EXPECT_EQ(store.mark(rateable), (ChatFeedbackMark{QStringLiteral("like"), std::nullopt}));
    EXPECT_FALSE(full->menu()->findChild<QAction*>(QStringLiteral("chat.menu.like"))->icon().isNull());
    chat.working = true;
    EXPECT_FALSE(full->menu()->findChild<QAction*>(QStringLiteral("chat.menu.pin"))->isEnabled());
    ASSERT_TRUE(test::spinUntil([&] { return !store.sending(rateable.id); }));
}

} // namespace
} // namespace palvine
