#include "PalvineKit/Rooms/NativeRoomLines.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "tests/PalvineLines/LinesTestSupport.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

namespace palvine::test {
namespace {

using localservice::Answer;

CompanionSummary companion(const QString& kit, JSONValue settings = JSONValue(JSONValue::Object{}))
{
    CompanionSummary made;
    made.id = QStringLiteral("pet_mochi");
    made.name = QStringLiteral("Mochi");
    if (!kit.isEmpty())
        made.resolvedKit = kit;
    made.settings = std::move(settings);
    return made;
}

QString local(const QString& key)
{
    return NativeCopy::text(key, NativeCopy::locale());
}

class NativeRoomLinesTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
        lines = std::make_unique<NativeRoomLines>(clock);
    }

    void serveTable(QJsonObject table, std::chrono::milliseconds delay = {})
    {
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/lines"),
                        Answer::json(200, QJsonValue(QJsonObject{{"lines", table}})).after(delay));
    }

    static QJsonArray entries(std::initializer_list<std::pair<const char*, bool>> list)
    {
        QJsonArray made;
        for (const auto& [text, audio] : list)
            made.append(QJsonObject{{"text", text}, {"has_audio", audio}});
        return made;
    }

    void load(const QString& key, const CompanionSummary& summary, bool voiced = true)
    {
        ASSERT_FALSE(run(lines->load(key, client.get(), summary, voiced)).error);
    }

    QStringList lifeRequests() const
    {
        QStringList found;
        for (const QString& path : paths())
            if (path.contains(QStringLiteral("/life/")) || path.endsWith(QStringLiteral("/capabilities")))
                found << path.section(QLatin1Char(' '), 0, 0) + path.section(QLatin1Char('/'), -1);
        return found;
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<NativeRoomLines> lines;
};

TEST_F(NativeRoomLinesTest, LocalTextsServeEveryoneButAVoicedPerson)
{
    const QString key = QStringLiteral("lines.idle.lonely.1");
    const struct {
        const char* name;
        QString kit;
        bool voiced;
        QString textKey;
    } cases[] = {
        {"a dog, voiced", QStringLiteral("dog"), true, QStringLiteral("space.lines.idle.lonely.1")},
        {"a memorial", QStringLiteral("memorial@2"), true, QStringLiteral("space.lines.idle.lonely.1_person")},
        {"a kit that needs repair", QString(), true, QStringLiteral("space.lines.idle.lonely.1")},
        {"a silent person", QStringLiteral("human@3"), false, QStringLiteral("space.lines.idle.lonely.1_person")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        load(key, companion(c.kit), c.voiced);
        EXPECT_EQ(lines->text(), local(c.textKey));
        EXPECT_FALSE(lines->hasAudio());
        EXPECT_TRUE(lifeRequests().isEmpty()) << lifeRequests().join(u' ').toStdString();
    }

    // Keys the lines do not own change nothing at all.
    const QUuid generation = lines->generation();
    for (const char* ignored : {"touch.head", "lines.meeting.seen"}) {
        load(QString::fromLatin1(ignored), companion(QStringLiteral("human")));
        EXPECT_EQ(lines->generation(), generation);
        EXPECT_EQ(lines->key(), key);
    }
}

TEST_F(NativeRoomLinesTest, AVoicedPersonGetsTheServiceLineAndItsTableOncePerScope)
{
    serveTable({{"lines.idle.lonely.1", entries({{"One", true}, {"Two", true}, {"Three", true}})}});
    const JSONValue settings = JSONValue::decode(R"({"a":1,"b":{"c":2}})");
    load(QStringLiteral("lines.idle.lonely.1"), companion(QStringLiteral("human@2"), settings));
    EXPECT_TRUE(QStringList({"One", "Two", "Three"}).contains(lines->text().value_or(QString())));
    EXPECT_TRUE(lines->hasAudio());
    EXPECT_EQ(lifeRequests(), QStringList({"GETcapabilities", "GETlines"}));
    const auto get = requestsTo(QStringLiteral("/life/lines"), "GET").first();
    EXPECT_EQ(get.queryValue(QStringLiteral("category")), QStringLiteral("proactive"));
    EXPECT_EQ(get.queryValue(QStringLiteral("locale")), NativeCopy::locale());

    // The same settings in another key order reuse the table; a changed setting or a new UTC day do not.
    load(QStringLiteral("lines.idle.lonely.1"),
         companion(QStringLiteral("human@2"), JSONValue::decode(R"({"b":{"c":2},"a":1})")));
    EXPECT_EQ(requestsTo(QStringLiteral("/life/lines"), "GET").size(), 1);
    load(QStringLiteral("lines.idle.lonely.1"),
         companion(QStringLiteral("human@2"), JSONValue::decode(R"({"a":2,"b":{"c":2}})")));
    EXPECT_EQ(requestsTo(QStringLiteral("/life/lines"), "GET").size(), 2);
    clock->advance(std::chrono::hours(15));
    load(QStringLiteral("lines.idle.lonely.1"),
         companion(QStringLiteral("human@2"), JSONValue::decode(R"({"a":2,"b":{"c":2}})")));
    EXPECT_EQ(requestsTo(QStringLiteral("/life/lines"), "GET").size(), 3);
}

TEST_F(NativeRoomLinesTest, ALineWithoutVoiceAsksTheServiceToPrepareAndRereadsTheSameIndex)
{
    serveTable({{"lines.action.done.1", entries({{"Silent", false}})}});
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/lines"),
                    [this](const localservice::RecordedRequest&) {
                        serveTable({{"lines.action.done.1", entries({{"Voiced now", true}})}});
                        return Answer::json(202, "{}");
                    });
    load(QStringLiteral("lines.action.done.1"), companion(QStringLiteral("human")));
    EXPECT_EQ(lifeRequests(), QStringList({"GETcapabilities", "GETlines", "POSTlines", "GETlines"}));
    EXPECT_EQ(bodyOf(requestsTo(QStringLiteral("/life/lines"), "POST").first()),
              QJsonObject({{"category", "proactive"}, {"locale", NativeCopy::locale()}}));
    EXPECT_EQ(lines->text(), QStringLiteral("Voiced now"));
    EXPECT_TRUE(lines->hasAudio());
    EXPECT_EQ(lines->index(), 0);

    // An index beyond the re-read list leaves the line as it was.
    serveTable({{"lines.action.done.1", entries({{"A", false}, {"B", false}, {"C", false}})}});
    lines->reset();
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/lines"),
                    [this](const localservice::RecordedRequest&) {
                        serveTable({});
                        return Answer::json(202, "{}");
                    });
    load(QStringLiteral("lines.action.done.1"), companion(QStringLiteral("human")));
    EXPECT_TRUE(QStringList({"A", "B", "C"}).contains(lines->text().value_or(QString())));
    EXPECT_FALSE(lines->hasAudio());
}

TEST_F(NativeRoomLinesTest, ANewerLoadWinsAndFailuresSayTheSoundIsUnavailable)
{
    serveTable({{"lines.idle.lonely.1", entries({{"Late", true}})}}, std::chrono::milliseconds(300));
    auto older = start(
        lines->load(QStringLiteral("lines.idle.lonely.1"), client.get(), companion(QStringLiteral("human")), true));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/life/lines")).isEmpty(); }));
    load(QStringLiteral("lines.idle.lonely.2"), companion(QStringLiteral("dog")));
    ASSERT_TRUE(spinUntil([&] { return older->finished; }));
    EXPECT_EQ(lines->text(), local(QStringLiteral("space.lines.idle.lonely.2")));
    EXPECT_TRUE(lines->lines().isNull()) << "the older table was dropped";

    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/lines"), Answer::json(500, "{}"));
    load(QStringLiteral("lines.idle.lonely.1"), companion(QStringLiteral("human")));
    EXPECT_EQ(lines->text(), local(QStringLiteral("space.lines.idle.lonely.1_person")));
    EXPECT_EQ(lines->displayNotice(), local(QStringLiteral("native.soundUnavailable")));
}

TEST_F(NativeRoomLinesTest, TheGreetingOfTheDayKeepsToItsHoursAndToOneTryPerReset)
{
    const QString id = QStringLiteral("pet_mochi");
    const QDate day(2026, 12, 18);
    for (const QTime early : {QTime(4, 59), QTime(22, 0)}) {
        EXPECT_FALSE(run(lines->greet(client.get(), id, QDateTime(day, early))).value.value_or(true));
        EXPECT_FALSE(lines->greeted());
    }
    EXPECT_TRUE(requestsTo(QStringLiteral("/life/greeting")).isEmpty());

    // Opened 299 seconds ago: not yet, and still allowed later.
    const QDateTime now(day, QTime(9, 0));
    lines->stampOpenedSeenAt(now.addSecs(-299).toUTC().toString(Qt::ISODateWithMs));
    lines->stampOpenedSeenAt(QStringLiteral("2020-01-01T00:00:00Z")); // the first stamp wins
    EXPECT_FALSE(run(lines->greet(client.get(), id, now)).value.value_or(true));
    EXPECT_FALSE(lines->greeted());
    ASSERT_TRUE(run(lines->greet(client.get(), id, now.addSecs(1))).value.value_or(false));
    const auto asked = requestsTo(QStringLiteral("/life/greeting")).first();
    EXPECT_EQ(asked.queryValue(QStringLiteral("hour")), QStringLiteral("9"));
    EXPECT_EQ(asked.queryValue(QStringLiteral("seen")), lines->openedSeenAt());
    EXPECT_TRUE(asked.queryValue(QStringLiteral("tz")));
    EXPECT_EQ(lines->text(), QStringLiteral("Good morning! I kept the kettle warm for you."));
    EXPECT_TRUE(lines->greeting());
    EXPECT_TRUE(lines->hasAudio());
    ASSERT_TRUE(lines->shownGreeting());
    EXPECT_EQ(lines->shownGreeting()->messageId, QStringLiteral("greet_2026_12_18"));
    EXPECT_EQ(lines->greetingReceipt(), QStringLiteral("rcpt_greet_1"));

    // Dismissed: the greeting and its voice are gone.
    lines->dismissGreeting();
    EXPECT_FALSE(lines->text());
    EXPECT_FALSE(lines->greeting());
    EXPECT_FALSE(lines->shownGreeting());
    EXPECT_FALSE(lines->hasAudio());

    // Greeted: no second try until a reset; an empty "say" shows nothing and still counts.
    EXPECT_FALSE(run(lines->greet(client.get(), id, now.addSecs(600))).value.value_or(true));
    lines->reset();
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/greeting"),
                    Answer::json(200, R"({"say": "", "message_id": "m"})"));
    lines->show(QStringLiteral("engine line"), std::nullopt);
    EXPECT_FALSE(run(lines->greet(client.get(), id, QDateTime(day, QTime(5, 0)))).value.value_or(true));
    EXPECT_TRUE(lines->greeted());
    EXPECT_EQ(lines->text(), QStringLiteral("engine line"));
    lines->dismissGreeting(); // no greeting shown: nothing changes
    EXPECT_EQ(lines->text(), QStringLiteral("engine line"));
    EXPECT_EQ(requestsTo(QStringLiteral("/life/greeting")).size(), 2);
}

TEST_F(NativeRoomLinesTest, WarmUpsAreSpacedUntilAReset)
{
    const QString id = QStringLiteral("pet_mochi");
    run(lines->warm(client.get(), id));
    clock->advance(std::chrono::seconds(239));
    run(lines->warm(client.get(), id));
    EXPECT_EQ(requestsTo(QStringLiteral("/life/warm"), "POST").size(), 1);
    EXPECT_EQ(bodyOf(requestsTo(QStringLiteral("/life/warm")).first()),
              QJsonObject({{"locale", NativeCopy::locale()}}));
    lines->reset();
    run(lines->warm(client.get(), id));
    clock->advance(std::chrono::seconds(240));
    run(lines->warm(client.get(), id));
    EXPECT_EQ(requestsTo(QStringLiteral("/life/warm"), "POST").size(), 3);
}

TEST_F(NativeRoomLinesTest, EachLinePlaysFromItsOwnSource)
{
    const QByteArray wav = toneWav();
    service().route("GET", QStringLiteral("/api/native/media/{key}"), Answer::bytes(200, wav, "audio/wav"));
    service().route("GET", QStringLiteral("/media/lines/{key}"), Answer::bytes(200, wav, "audio/wav"));
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/line-media"),
                    Answer::bytes(200, wav, "audio/wav"));
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/meeting/voice"),
                    Answer::json(200, R"({"url": "/api/native/media/greeting.wav"})"));
    serveTable({{"lines.idle.lonely.1", entries({{"Voiced", true}})}});
    TestVoice voice(clock);
    int played = 0;
    WelcomeVoicePlayback::Hooks hooks;
    hooks.present = []() -> QCoro::Task<bool> { co_return true; };
    hooks.played = [&played] { ++played; };
    const auto playAndWait = [&] {
        service().clearRequests();
        lines->playAudio(client.get(), QStringLiteral("pet_mochi"), voice.player, hooks);
        EXPECT_TRUE(spinUntil([&] { return !lines->voice().busy(); }));
    };

    lines->show(QStringLiteral("no voice"), QString());
    EXPECT_FALSE(lines->hasAudio());
    playAndWait();
    EXPECT_TRUE(paths().isEmpty());

    lines->show(QStringLiteral("recorded"), QStringLiteral("/media/lines/rec_1.wav"));
    playAndWait();
    EXPECT_EQ(paths(), QStringList({"GET /media/lines/rec_1.wav"}));

    load(QStringLiteral("lines.idle.lonely.1"), companion(QStringLiteral("human")));
    playAndWait();
    ASSERT_EQ(requestsTo(QStringLiteral("/line-media")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/line-media")).first().queryValue(QStringLiteral("key")),
              QStringLiteral("lines.idle.lonely.1"));

    lines->reset();
    ASSERT_TRUE(
        run(lines->greet(client.get(), QStringLiteral("pet_mochi"), QDateTime(QDate(2026, 12, 18), QTime(9, 0))))
            .value.value_or(false));
    playAndWait();
    ASSERT_EQ(requestsTo(QStringLiteral("/meeting/voice")).size(), 1);
    EXPECT_EQ(bodyOf(requestsTo(QStringLiteral("/meeting/voice")).first()).value("receipt"),
              QStringLiteral("rcpt_greet_1"));
    EXPECT_EQ(played, 3);
    EXPECT_FALSE(lines->displayNotice());

    lines->silence();
    EXPECT_FALSE(lines->hasAudio());
    EXPECT_TRUE(lines->text()) << "silence keeps the text";
}

} // namespace
} // namespace palvine::test
