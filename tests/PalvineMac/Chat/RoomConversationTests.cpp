#include "PalvineKit/ChatCards/ChatAttachmentCards.h"
#include "PalvineKit/ChatThread/NativeChatReplyMenu.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacCompanionColumn.h"
#include "PalvineMac/Chat/MacConversationComposer.h"
#include "PalvineMac/Chat/MacConversationHistory.h"
#include "PalvineMac/Chat/MacRoomComposer.h"
#include "PalvineMac/Chat/MacRoomComposerBar.h"
#include "PalvineMac/Chat/MacStageMessageField.h"
#include "PalvineMac/Chat/MacTextSendOwnershipNotice.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomPlayback.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

// The view harness's helpers, for a test whose fixture is the companion's.
struct Views : ViewHarness {
    using ViewHarness::click;
    using ViewHarness::find;
    using ViewHarness::pixel;
    using ViewHarness::save;
    using ViewHarness::settle;
    using ViewHarness::SetUp;
    using ViewHarness::show;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

} // namespace

TEST(MacConversationComposer, TheFlagsDecideWhatCanBeTypedSentAndStopped)
{
    Views views;
    views.SetUp();
    struct Case {
        const char* name;
        QString draft;
        bool blocked;
        bool busy;
        bool speaking;
        bool fieldEnabled;
        bool sendEnabled;
        bool stopShown;
    };
    const QList<Case> cases = {
        {"a draft to send", QStringLiteral("Hi"), false, false, false, true, true, false},
        {"blanks and line breaks only", QStringLiteral(" \t "), false, false, false, true, false, false},
        {"a turn is being sent", QStringLiteral("Hi"), false, true, false, false, false, true},
        {"the companion speaks", QStringLiteral("Hi"), false, false, true, true, true, true},
        {"another window holds the companion", QStringLiteral("Hi"), true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        MacConversationComposer composer;
        Views::show(&composer, QSize(360, 80));
        QSignalSpy sends(&composer, &MacConversationComposer::send);
        composer.setText(c.draft);
        composer.setBlocked(c.blocked);
        composer.setBusy(c.busy);
        composer.setSpeaking(c.speaking);
        EXPECT_EQ(composer.field()->isEnabled(), c.fieldEnabled) << c.name;
        EXPECT_EQ(composer.sendButton()->isEnabled(), c.sendEnabled) << c.name;
        EXPECT_EQ(composer.stopButton()->isVisible(), c.stopShown) << c.name;
        // Return submits only what the send button would.
        QTest::keyClick(composer.field(), Qt::Key_Return);
        EXPECT_EQ(sends.size(), c.sendEnabled ? 1 : 0) << c.name;
    }
    views.TearDown();
}

class RoomChatTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        views.SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.defaults = defaults.get();
        auto made = RoomPlayback::makeModel(options);
        model = std::move(made.model);
        core = std::move(made.core);
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_TRUE(model->selectedID().has_value());
    }

    void TearDown() override
    {
        widgets.clear();
        model.reset();
        views.TearDown();
        CompanionFixture::TearDown();
    }

    MacRoomComposer* composer(MacWindowContext& context, std::function<void()> send = {})
    {
        widgets.push_back(std::make_unique<MacRoomComposer>(*model, context, std::move(send)));
        Views::show(widgets.back().get(), QSize(380, 160));
        return static_cast<MacRoomComposer*>(widgets.back().get());
    }

    Views views;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<CompanionPlaybackCore> core;
    std::unique_ptr<MacAppModel> model;
    MacWindowContext first;
    MacWindowContext second;
    std::vector<std::unique_ptr<QWidget>> widgets;
};

TEST_F(RoomChatTest, TheNoticeShowsWhereTheCompanionIsNotAndItsButtonBringsTheCompanionHere)
{
    core->claim(first.id(), false);
    MacRoomComposer* owner = composer(first);
    MacRoomComposer* other = composer(second);
    const QString pet = *model->selectedID();

    EXPECT_EQ(owner->notice(), nullptr);
    ASSERT_NE(other->notice(), nullptr);
    EXPECT_FALSE(other->composer()->field()->isEnabled());
    EXPECT_FALSE(other->composer()->sendButton()->isEnabled());
    Views::save(other, QStringLiteral("room-composer-notice"));

    // Typing keeps the draft per window and companion.
    QTest::keyClicks(owner->composer()->field(), QStringLiteral("Hello"));
    EXPECT_EQ(first.draft(pet), QStringLiteral("Hello"));
    EXPECT_EQ(second.draft(pet), QString());
    EXPECT_TRUE(owner->composer()->sendButton()->isEnabled());

    // A refused send left in the owning window shows the notice until it is answered.
    first.setSendBlocked(true);
    ASSERT_NE(owner->notice(), nullptr);
    Views::click(owner->notice()->claimButton());
    EXPECT_FALSE(first.sendBlocked());
    EXPECT_EQ(owner->notice(), nullptr);
    EXPECT_TRUE(core->isOwned(first.id()));

    // The other window takes the companion: the notices swap, and its own refused send is cleared.
    second.setSendBlocked(true);
    Views::click(other->notice()->claimButton());
    EXPECT_TRUE(core->isOwned(second.id()));
    EXPECT_FALSE(second.sendBlocked());
    EXPECT_EQ(other->notice(), nullptr);
    EXPECT_TRUE(other->composer()->field()->isEnabled());
    ASSERT_NE(owner->notice(), nullptr);
    EXPECT_FALSE(owner->composer()->field()->isEnabled());

    // A window that becomes the owner otherwise drops a refused send left over from before.
    first.setSendBlocked(true);
    core->claim(first.id(), false);
    EXPECT_FALSE(first.sendBlocked());
    EXPECT_EQ(owner->notice(), nullptr);
}

TEST_F(RoomChatTest, WithoutACompanionTypingKeepsNothing)
{
    core->claim(first.id(), false);
    MacRoomComposer* bar = composer(first);
    model->resetCompanionState();
    ASSERT_FALSE(model->selectedID().has_value());
    QTest::keyClicks(bar->composer()->field(), QStringLiteral("Lost"));
    EXPECT_TRUE(first.drafts().isEmpty());
}

TEST_F(RoomChatTest, TheSentLineStaysInTheConversationWhileTheReplyStreamsAndAfter)
{
    auto view = std::make_unique<RoomView>(*model, first);
    Views::show(view.get(), QSize(720, 420));
    ASSERT_TRUE(view->ownsPlayback());
    RoomConversation* conversation = view->conversation();
    conversation->setParent(nullptr);
    Views::show(conversation, QSize(380, 560));
    const QString pet = *model->selectedID();
    const qsizetype before = model->messages().size();

    QTest::keyClicks(conversation->field(), QStringLiteral("hello there"));
    QTest::keyClick(conversation->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !model->streamingReply().isEmpty(); }));
    Views::settle();
    EXPECT_FALSE(conversation->field()->isEnabled()) << "the field waits for the reply";
    EXPECT_TRUE(conversation->composer()->composer()->stopButton()->isVisible());
    Views::save(conversation, QStringLiteral("room-conversation-streaming"));

    ASSERT_TRUE(spinUntil([&] { return !model->sending(); }, 10000));
    // The history refresh brings the turn back from the service: the person's own line is there.
    ASSERT_TRUE(spinUntil([&] { return model->messages().size() >= before + 2; }, 5000));
    const QList<ChatMessage>& messages = model->messages();
    EXPECT_EQ(messages.at(messages.size() - 2).role, QStringLiteral("user"));
    EXPECT_EQ(messages.at(messages.size() - 2).displayContent(), QStringLiteral("hello there"));
    EXPECT_EQ(first.draft(pet), QString()) << "a sent draft is cleared";
    Views::settle();
    bool shown = false;
    for (QLabel* label : conversation->history()->findChildren<QLabel*>())
        shown = shown || label->text() == QStringLiteral("hello there");
    EXPECT_TRUE(shown) << "the person's line is in the thread";
    Views::save(conversation, QStringLiteral("room-conversation-replied"));
    conversation->setParent(view.get());
}

TEST_F(RoomChatTest, CardsAndTheReplyMenuOpenTheirSheetsAndPages)
{
    const QJsonArray messages{
        QJsonObject{{"id", "m1"}, {"role", "user"}, {"content", "What did we do?"}},
        QJsonObject{{"id", "m2"},
                    {"role", "pet"},
                    {"source", "llm"},
                    {"content", "Remember the picnic?"},
                    {"attachment", QJsonObject{{"type", "memory_card"},
                                               {"id", "mem_0007"},
                                               {"text", "The picnic by the lake"},
                                               {"date", "2024-04-20"}}}},
        QJsonObject{{"id", "m3"},
                    {"role", "pet"},
                    {"source", "llm"},
                    {"content", "Shall we move a little?"},
                    {"attachment", QJsonObject{{"type", "game_invite"}, {"id", "inv_1"}, {"tool", "workout"}}}},
    };
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"),
                    Answer::json(200, QJsonObject{{"messages", messages}}));
    const MacCompanion companion = model->companions().first();
    ASSERT_FALSE(run(model->openCompanion(companion)).error);
    ASSERT_TRUE(spinUntil([&] { return model->messages().size() == 3; }));
    auto view = std::make_unique<RoomView>(*model, first);
    Views::show(view.get(), QSize(720, 420));
    RoomConversation* conversation = view->conversation();
    conversation->setParent(nullptr);
    Views::show(conversation, QSize(420, 600));

    const QList<ChatAttachmentCards*> cards = conversation->findChildren<ChatAttachmentCards*>();
    ASSERT_EQ(cards.size(), 2);
    ASSERT_EQ(cards.at(1)->buttons().size(), 1);
    QSignalSpy workspace(view.get(), &RoomView::lifeWorkspaceRequested);
    Views::click(cards.at(1)->buttons().first());
    // The room takes the page out of the window's mailbox and routes it.
    ASSERT_TRUE(spinUntil([&] { return !workspace.isEmpty(); })) << "the invitation opens its room page";
    EXPECT_EQ(workspace.last().first().toString(), QStringLiteral("gym"));

    ASSERT_EQ(cards.at(0)->buttons().size(), 1);
    Views::click(cards.at(0)->buttons().first());
    auto* source = Views::find<QWidget>(conversation, QStringLiteral("conversation.sourceSheet"));
    ASSERT_NE(source, nullptr) << "the memory opens in a sheet";
    Views::save(conversation, QStringLiteral("room-conversation-source"));
    Views::click(Views::find<QWidget>(source, QStringLiteral("conversation.sourceDone")));
    EXPECT_FALSE(source->isVisible()) << "Done closes the sheet";

    // The companion's reply offers its report; the user's own line does not.
    QAction* report = nullptr;
    qsizetype reportable = 0;
    for (NativeChatReplyMenu* menu : conversation->findChildren<NativeChatReplyMenu*>()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->objectName() == QStringLiteral("chat.menu.report")) {
                report = action;
                ++reportable;
            }
        }
    }
    EXPECT_EQ(reportable, 2);
    ASSERT_NE(report, nullptr);
    report->trigger();
    EXPECT_NE(Views::find<QWidget>(conversation, QStringLiteral("conversation.reportSheet")), nullptr);

    // Another companion or account starts without a search.
    conversation->history()->setSearch(QStringLiteral("picnic"));
    model->resetCompanionState();
    EXPECT_EQ(conversation->history()->search(), QString());
    conversation->setParent(view.get());
}

TEST_F(RoomChatTest, TheStageFieldEditsTheDraftAndTheButtonFollowsItsRules)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"),
                    Answer::ndjson({QByteArray(R"({"type":"say_open"})")}, std::chrono::milliseconds(400)));
    core->claim(first.id(), false);
    int submits = 0;
    const auto owns = [this](const MacWindowContext& context) {
        return [this, &context] { return core->isOwned(context.id()); };
    };
    MacStageMessageField owner(*model, first, owns(first), [&] { ++submits; });
    MacStageMessageField other(*model, second, owns(second), {});
    Views::show(&owner, QSize(360, 44));
    Views::show(&other, QSize(360, 44));
    const QString pet = *model->selectedID();

    QTest::keyClicks(owner.field(), QStringLiteral("   "));
    EXPECT_EQ(first.draft(pet), QStringLiteral("   "));
    EXPECT_FALSE(owner.sendButton()->isEnabled()) << "a draft of blanks";
    QTest::keyClick(owner.field(), Qt::Key_Return);
    EXPECT_EQ(submits, 1) << "return reaches the draft send, which refuses blanks itself";
    QTest::keyClicks(owner.field(), QStringLiteral("hi"));
    EXPECT_TRUE(owner.sendButton()->isEnabled());
    EXPECT_FALSE(other.field()->isEnabled()) << "the companion is in another window";
    EXPECT_FALSE(other.sendButton()->isEnabled());

    auto sending = start(model->sendChatTurn(QStringLiteral("Are you there?")));
    ASSERT_TRUE(spinUntil([&] { return model->sending(); }));
    EXPECT_FALSE(owner.sendButton()->isEnabled()) << "while a reply is being sent";
    EXPECT_TRUE(owner.field()->isEnabled()) << "the field stays editable";
    model->stopReply();
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));

    model->resetCompanionState();
    owner.field()->clear();
    QTest::keyClicks(owner.field(), QStringLiteral("x"));
    EXPECT_EQ(first.drafts().value(pet), QStringLiteral("   hi")) << "with no companion the text is kept nowhere";
    EXPECT_TRUE(owner.field()->placeholderText().contains(model->selectedCompanionName()));
}

TEST_F(RoomChatTest, TheCompanionColumnShowsItsControlsCaptionAndNotices)
{
    core->claim(second.id(), false);
    int closes = 0;
    int mains = 0;
    MacCompanionColumn column(*model, first, [this] { return core->isOwned(first.id()); }, {},
                              {[&] { ++closes; }, [&] { ++mains; }});
    Views::show(&column, QSize(360, 420));

    // Keep on top, twice: back to not floating.
    EXPECT_EQ(column.keepOnTopButton()->symbol(), QStringLiteral("pin"));
    Views::click(column.keepOnTopButton());
    EXPECT_TRUE(first.floating());
    EXPECT_EQ(column.keepOnTopButton()->symbol(), QStringLiteral("pin.fill"));
    EXPECT_EQ(column.keepOnTopButton()->toolTip(), NativeCopy::text("shell.unpin", NativeCopy::locale()));
    Views::click(column.keepOnTopButton());
    EXPECT_FALSE(first.floating());
    EXPECT_EQ(column.keepOnTopButton()->text(), NativeCopy::text("shell.keep_on_top", NativeCopy::locale()));
    Views::click(column.closeButton());
    Views::click(column.openMainWindowButton());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(mains, 1);

    // Another window holds the companion; a failure that is not the reply's shows as a notice.
    ASSERT_NE(column.notice(), nullptr);
    EXPECT_FALSE(column.messageField()->field()->isEnabled());
    model->setError(QStringLiteral("Something went wrong"));
    ASSERT_NE(column.roomNotice(), nullptr);
    EXPECT_EQ(column.roomNotice()->message(), QStringLiteral("Something went wrong"));
    Views::click(column.notice()->claimButton());
    EXPECT_EQ(column.notice(), nullptr);
    EXPECT_TRUE(column.messageField()->field()->isEnabled());
    model->setError(std::nullopt);
    EXPECT_EQ(column.roomNotice(), nullptr);

    // The caption: the last-said card of the subtitled message, the streamed words while the
    // conversation is hidden, nothing while the conversation shows them.
    EXPECT_EQ(column.caption(), nullptr);
    ChatMessage said;
    said.id = QStringLiteral("m9");
    said.role = QStringLiteral("pet");
    said.content = QStringLiteral("I saved you the sunny spot.");
    column.setSubtitleMessage(said);
    ASSERT_NE(column.caption(), nullptr);
    EXPECT_EQ(column.caption()->text(), said.content);
    auto sending = start(model->sendChatTurn(QStringLiteral("hello there")));
    ASSERT_TRUE(spinUntil([&] { return !model->streamingReply().isEmpty(); }));
    ASSERT_NE(column.caption(), nullptr);
    EXPECT_EQ(column.caption()->text(), model->streamingReply());
    column.setConversationShown(true);
    EXPECT_EQ(column.caption()->text(), said.content) << "the conversation shows the streamed words";
    column.setConversationShown(false);
    ViewEnvironment::setForcedColorScheme(&column, ColorScheme::dark);
    QPalette night = column.palette();
    night.setColor(QPalette::Window, NativeCreationStyle::nightPanel());
    column.setPalette(night);
    column.setAutoFillBackground(true);
    Views::save(&column, QStringLiteral("companion-column"));
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }, 10000));
}

TEST_F(RoomChatTest, TheRoomBarSendsOnlyFromTheOwningWindowAndStopsAReply)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"),
                    Answer::ndjson({QByteArray(R"({"type":"say_open"})")}, std::chrono::milliseconds(400)));
    core->claim(first.id(), false);
    int submits = 0;
    MacRoomComposerBar bar(*model, first, [this] { return core->isOwned(first.id()); }, [&] { ++submits; });
    Views::show(&bar, QSize(520, 52));
    const QString pet = *model->selectedID();

    struct Case {
        const char* name;
        QString draft;
        bool owner;
        bool fieldEnabled;
        bool sendEnabled;
    };
    const QList<Case> cases = {
        {"a draft to send", QStringLiteral("Hi"), true, true, true},
        {"blanks and line breaks", QStringLiteral(" \n"), true, true, false},
        {"another window holds the companion", QStringLiteral("Hi"), false, false, false},
    };
    for (const Case& c : cases) {
        core->claim(c.owner ? first.id() : second.id(), false);
        first.setDraft(pet, c.draft);
        EXPECT_EQ(bar.field()->text(), c.draft) << c.name;
        EXPECT_EQ(bar.field()->isEnabled(), c.fieldEnabled) << c.name;
        EXPECT_EQ(bar.sendButton()->isEnabled(), c.sendEnabled) << c.name;
    }
    core->claim(first.id(), false);
    first.setDraft(pet, QStringLiteral(" "));
    Views::click(bar.sendButton());
    EXPECT_EQ(submits, 0) << "a disabled button sends nothing";
    first.setDraft(pet, QStringLiteral("Hi"));
    Views::click(bar.sendButton());
    EXPECT_EQ(submits, 1);

    auto sending = start(model->sendChatTurn(QStringLiteral("Are you there?")));
    ASSERT_TRUE(spinUntil([&] { return model->sending(); }));
    EXPECT_FALSE(bar.field()->isEnabled());
    ASSERT_TRUE(bar.stopButton()->isVisible());
    Views::save(&bar, QStringLiteral("room-composer-bar-sending"));
    Views::click(bar.stopButton());
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));
    EXPECT_FALSE(model->sending());
    EXPECT_FALSE(bar.stopButton()->isVisible());
}
