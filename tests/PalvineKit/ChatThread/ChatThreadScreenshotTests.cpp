#include "PalvineKit/ChatCards/ChatAttachmentCards.h"
#include "PalvineKit/ChatCards/ChatLookupCards.h"
#include "PalvineKit/ChatCards/NativeChatCallLines.h"
#include "PalvineKit/ChatCards/NativeChatFailureView.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackRow.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "PalvineKit/ChatThread/NativeChatMessageGroup.h"
#include "PalvineKit/ChatThread/NativeChatStamp.h"
#include "PalvineKit/ChatThread/NativeChatSuggestions.h"
#include "PalvineKit/ChatThread/NativeChatTimeChip.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/PalvineKit/ChatCards/ChatControlStandIn.h"
#include "tests/PalvineKit/ChatThread/ChatThreadFixtures.h"
#include "tests/support/ViewHarness.h"

#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {
namespace {

// The thread's page colour behind its rows, as a conversation panel paints it.
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
    }
};

// A round stand-in for the companion's portrait.
class Avatar : public QWidget {
public:
    Avatar() { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::coral(ViewEnvironment::values(this).scheme));
        painter.drawEllipse(rect());
    }
};

ChatMessage message(const QString& id, const QString& role, const QString& content, const char* at)
{
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.createdAt = QString::fromLatin1(at);
    if (role == QLatin1String("pet"))
        m.source = QStringLiteral("llm");
    return m;
}

class ChatThreadScreenshotTest : public test::ViewHarness {};

TEST_F(ChatThreadScreenshotTest, AThreadWithEveryCardKind)
{
    test::StandInPacer pacer;
    test::StandInThreadState state;
    test::StandInControlState controls;
    NativeChatFeedbackStore store;
    controls.callList = {
        NativeChatCall(QStringLiteral("c1"), 95, QStringLiteral("That was lovely, talk soon!"), QStringLiteral("r2"))};

    Canvas canvas;
    auto* column = new QVBoxLayout(&canvas);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<ChatMessage> messages{
        message(QStringLiteral("u1"), QStringLiteral("user"), QStringLiteral("Morning! Any plans today?"),
                "2026-05-10T08:00:00Z"),
        message(QStringLiteral("r1"), QStringLiteral("pet"),
                QStringLiteral("Morning! I found the old tea notes. Remember the oat milk? Also, the tide is low "
                               "at noon, perfect for a walk."),
                "2026-05-10T08:01:00Z"),
        message(QStringLiteral("u2"), QStringLiteral("user"), QStringLiteral("Play me the rain song"),
                "2026-05-10T09:00:00Z"),
        message(QStringLiteral("r2"), QStringLiteral("pet"), QStringLiteral("Here it is."), "2026-05-10T09:00:30Z"),
    };
    const QList<JSONValue> extras{
        JSONValue(),
        JSONValue(QJsonValue(QJsonObject{{"type", "memory_card"},
                                         {"id", "m1"},
                                         {"text", "Likes oat milk in coffee."},
                                         {"date", "2026-04-29"},
                                         {"share_id", "life:p1"}})),
        JSONValue(),
        JSONValue(QJsonValue(QJsonObject{{"type", "song"}, {"id", "s1"}, {"title", "Rain on the window"}})),
    };
    std::optional<ChatMessage> previous;
    for (int index = 0; index < messages.size(); ++index) {
        const ChatMessage& m = messages[index];
        if (const auto chip = NativeChatStamp::label(m, previous, now, QStringLiteral("en")))
            column->addWidget(new NativeChatTimeChip(*chip));
        QWidget* extra = nullptr;
        if (extras[index].kind() != JSONValue::Kind::null)
            extra = new ChatAttachmentCards(
                extras[index], [](const QString&) {}, [](const QString&) {}, [](const QString&, const QString&) {});
        column->addWidget(new NativeChatMessageGroup(m, QStringLiteral("Mochi"), &pacer, &state, new Avatar, extra));
        column->addWidget(new NativeChatCallLines(&controls, QStringLiteral("Mochi"), [] { return new Avatar; }, m.id));
        previous = m;
    }
    ChatLinkCard link;
    link.title = QStringLiteral("Tide times for the bay");
    link.url = QStringLiteral("https://tides.example.org/bay");
    link.points = {QStringLiteral("Low tide at 12:10"), QStringLiteral("Calm wind")};
    ChatWeatherCard weather;
    weather.place = QStringLiteral("Lisbon");
    weather.date = QStringLiteral("2026-05-10");
    weather.unit = QStringLiteral("C");
    weather.low = 14;
    weather.high = 22;
    weather.now = 17;
    ChatMessage lookup = message(QStringLiteral("r3"), QStringLiteral("pet"), QStringLiteral("Here is what I found."),
                                 "2026-05-10T09:01:00Z");
    column->addWidget(new NativeChatMessageGroup(lookup, QStringLiteral("Mochi"), &pacer, &state, new Avatar,
                                                 new ChatLookupCards(link, weather, [](const QUrl&) {})));
    ChatMessage clip =
        message(QStringLiteral("r4"), QStringLiteral("pet"), QStringLiteral("Look at this!"), "2026-05-10T09:02:00Z");
    column->addWidget(new NativeChatMessageGroup(
        clip, QStringLiteral("Mochi"), &pacer, &state, new Avatar,
        new ChatAttachmentCards(JSONValue(QJsonValue(QJsonObject{{"type", "clip"},
                                                                 {"url", "/api/explore/c1/clip"},
                                                                 {"duration_ms", 42000},
                                                                 {"title", "Waves at the pier"}})),
                                {}, {}, {})));
    column->addWidget(new NativeChatFeedbackRow(clip, QStringLiteral("Mochi"), QStringLiteral("pet_1"), nullptr, &store,
                                                true, nullptr));
    column->addWidget(new NativeChatFailureView(
        NativeFailedChatTurn(QStringLiteral("Are you there?"), std::nullopt, NativeChatFailure::unsent(), std::nullopt),
        false, [] {}));
    column->addWidget(new NativeChatMessageGroup(QStringLiteral("Let me think"), QStringLiteral("Mochi"), &pacer,
                                                 &state, new Avatar));
    column->addWidget(new NativeChatSuggestions({QStringLiteral("Sounds great"), QStringLiteral("Tell me more")},
                                                messages, false, true, [](const QString&) {}));
    column->addStretch(1);
    show(&canvas, QSize(520, 1500));
    settle();
    const QString saved = save(&canvas, QStringLiteral("chat-thread"));
    EXPECT_GE(canvas.findChildren<NativeChatMessageGroup*>().size(), 6);
    Q_UNUSED(saved);
}

} // namespace
} // namespace palvine
