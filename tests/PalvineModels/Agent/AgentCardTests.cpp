#include "PalvineModels/Agent/AgentCard.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

// A card as the service sends it while a calendar write waits for the user.
const QByteArray waitingCard = R"({
    "task_id": "task_7f3a", "companion_id": "pet_42", "status": "waiting_you", "view_revision": 12,
    "live_digest": "sha256:9c1e", "goal": "Put dinner with Mia in the calendar",
    "envelope": {
        "outcome": null,
        "results": [
            {"action_id": "a1", "kind": "steps", "text": "Found a free evening"},
            {"action_id": "a2", "kind": "event", "text": "Dinner with Mia, Friday 19:00",
             "evidence": "ev_1", "receipt": {"event_identifier": "E-551", "calendar": "Home"}}
        ],
        "delivery": [
            {"id": "d1", "source": "agent", "kind": "note", "action_ids": ["a1"], "state": "delivered",
             "note": {"kind": "todo", "text": "Book a table"}},
            {"id": "d2", "source": "agent", "kind": "calendar", "action_ids": [], "state": "failed",
             "failure": "timeout"}
        ],
        "recovery": "open_settings"
    },
    "reminders": [{"action_id": "a3", "reminder_id": "r9", "status": "scheduled", "text": "Leave at 18:30",
                   "due_at": "2024-05-03T18:30:00+02:00"}],
    "presentation": {"status_text": "Waiting for you", "status_tone": "gold",
                     "labels": {"confirm_button": "Add it"}, "fallback_text": null},
    "confirmation_rows": [
        {"action_id": "a2", "tool": "add_event",
         "args": {"title": "Dinner with Mia", "duration_min": 90, "attendees": ["Mia"], "where": {"city": "Lyon"}},
         "rows": [{"label": "When", "value": "Friday 19:00"}]}
    ],
    "approval": {"id": "ap_1", "auth_revision": 3, "status": "open", "location": "chat",
                 "expires_at": "2024-05-03T12:00:00Z", "items": [{"action_id": "a2", "args_digest": "d41d8c"}]},
    "unknown_key": true
})";

AgentCard decodeCard(const QByteArray& json)
{
    return coding::decode<AgentCard>(json, coding::wire);
}

JSONValue wireObject(const QByteArray& json = waitingCard)
{
    return JSONValue::decode(json);
}

AgentCard card(QString taskId, qint64 revision, QString digest)
{
    AgentCard c;
    c.taskId = std::move(taskId);
    c.viewRevision = revision;
    c.liveDigest = std::move(digest);
    return c;
}

AgentResult result(AgentDeliveryKind kind, std::optional<QString> evidence, std::optional<JSONValue> receipt)
{
    return AgentResult{QStringLiteral("a"), kind, QStringLiteral("t"), std::move(evidence), std::move(receipt)};
}

} // namespace

TEST(AgentCard, DecodesAWireCardWithEverythingItCarries)
{
    const AgentCard c = decodeCard(waitingCard);
    EXPECT_EQ(c.id(), QStringLiteral("task_7f3a"));
    EXPECT_EQ(c.status, AgentTaskStatus::waitingYou);
    EXPECT_EQ(c.viewRevision, 12);
    ASSERT_EQ(c.envelope.results.size(), 2);
    EXPECT_EQ(c.envelope.results[1].id(), QStringLiteral("a2"));
    EXPECT_EQ((*c.envelope.results[1].receipt)["event_identifier"].string(), QStringLiteral("E-551"));
    EXPECT_EQ(c.envelope.delivery[0].note->id, std::nullopt);
    EXPECT_EQ(c.envelope.delivery[1].kind, AgentDeliveryKind::unknown); // "calendar" is not a kind we know
    EXPECT_EQ(c.envelope.recovery, QStringLiteral("open_settings"));
    EXPECT_EQ(c.presentation->statusTone, AgentTone::gold);
    EXPECT_EQ(c.presentation->labels.value(QStringLiteral("confirm_button")), QStringLiteral("Add it"));
    const AgentConfirmation& row = c.confirmationRows->at(0);
    EXPECT_EQ(row.id(), QStringLiteral("a2"));
    EXPECT_EQ(row.args.value(QStringLiteral("duration_min")).kind(), JSONValue::Kind::number);
    EXPECT_EQ(row.args.value(QStringLiteral("where"))["city"].string(), QStringLiteral("Lyon"));
    EXPECT_EQ(c.approval->authRevision, 3);
    EXPECT_TRUE(c.needsConfirmation());
    EXPECT_TRUE(c.hasWriteProof());
    EXPECT_FALSE(c.isWithdrawn());
}

TEST(AgentCard, EncodesBackToAnEqualCardWithItsWireStrings)
{
    const AgentCard c = decodeCard(waitingCard);
    const JSONValue wire = coding::encode(c, coding::wire);
    EXPECT_EQ(wire["status"].string(), QStringLiteral("waiting_you"));
    EXPECT_EQ(wire["envelope"]["delivery"].array()[1]["kind"].string(), QStringLiteral("unknown"));
    EXPECT_FALSE(wire["envelope"]["delivery"].array()[0]["note"].object().contains(QStringLiteral("id")));
    // Argument values come back with their own JSON types and content.
    const JSONValue args = wire["confirmation_rows"].array()[0]["args"];
    EXPECT_EQ(args["duration_min"], JSONValue(90));
    EXPECT_EQ(args["title"], JSONValue(QStringLiteral("Dinner with Mia")));
    EXPECT_EQ(args["attendees"], JSONValue(JSONValue::Array{JSONValue(QStringLiteral("Mia"))}));
    EXPECT_EQ(coding::decode<AgentCard>(wire, coding::wire), c);
}

TEST(AgentCard, OptionalPartsAreLeftOutButAnEmptyListIsKept)
{
    AgentCard bare = decodeCard(waitingCard);
    bare.presentation.reset();
    bare.confirmationRows.reset();
    bare.approval.reset();
    const JSONValue wire = coding::encode(bare, coding::wire);
    for (const char* key : {"presentation", "confirmation_rows", "approval"})
        EXPECT_FALSE(wire.object().contains(QString::fromLatin1(key))) << key;

    AgentCard empty = bare;
    empty.confirmationRows = QList<AgentConfirmation>{};
    EXPECT_NE(empty, bare);
    const JSONValue emptyWire = coding::encode(empty, coding::wire);
    EXPECT_EQ(emptyWire["confirmation_rows"], JSONValue(JSONValue::Array{}));
    EXPECT_EQ(coding::decode<AgentCard>(emptyWire, coding::wire), empty);

    // Every key of the confirmation and approval records is written, empty ones included.
    AgentCard open = decodeCard(waitingCard);
    open.confirmationRows->first().args.clear();
    open.confirmationRows->first().rows.clear();
    open.approval->items.clear();
    const JSONValue openWire = coding::encode(open, coding::wire);
    EXPECT_EQ(openWire["confirmation_rows"].array()[0]["args"], JSONValue(JSONValue::Object{}));
    EXPECT_EQ(openWire["confirmation_rows"].array()[0]["rows"], JSONValue(JSONValue::Array{}));
    EXPECT_EQ(openWire["approval"]["items"], JSONValue(JSONValue::Array{}));
}

TEST(AgentCard, RefusesCardsThatBreakTheirRecords)
{
    const JSONValue base = wireObject();
    const auto withEnvelope = [&](const QString& key, const JSONValue& value) {
        return base.setting(QStringLiteral("envelope"), base["envelope"].setting(key, value));
    };
    const auto confirmation = base["confirmation_rows"].array()[0];
    const auto withConfirmation = [&](const JSONValue& row) {
        return base.setting(QStringLiteral("confirmation_rows"), JSONValue(JSONValue::Array{row}));
    };
    JSONValue::Object withoutReminders = base.object();
    withoutReminders.remove(QStringLiteral("reminders"));
    JSONValue::Object envelopeWithoutResults = base["envelope"].object();
    envelopeWithoutResults.remove(QStringLiteral("results"));
    JSONValue::Object envelopeWithoutDelivery = base["envelope"].object();
    envelopeWithoutDelivery.remove(QStringLiteral("delivery"));
    JSONValue::Object rowWithoutArgs = confirmation.object();
    rowWithoutArgs.remove(QStringLiteral("args"));

    const std::pair<JSONValue, const char*> cases[] = {
        {base.setting(QStringLiteral("status"), JSONValue("waitingYou")), "status"}, // case names are not wire strings
        {base.setting(QStringLiteral("status"), JSONValue("archived")), "status"},
        {base.setting(QStringLiteral("view_revision"), JSONValue("12")), "view_revision"},
        {base.setting(QStringLiteral("presentation"),
                      base["presentation"].setting(QStringLiteral("status_tone"), JSONValue("red"))),
         "presentation.status_tone"},
        {JSONValue(withoutReminders), "reminders"},
        {base.setting(QStringLiteral("envelope"), JSONValue(envelopeWithoutResults)), "envelope.results"},
        {base.setting(QStringLiteral("envelope"), JSONValue(envelopeWithoutDelivery)), "envelope.delivery"},
        {withEnvelope(QStringLiteral("delivery"), JSONValue(JSONValue::Array{JSONValue(JSONValue::Object{
                                                      {QStringLiteral("id"), JSONValue("d")},
                                                      {QStringLiteral("source"), JSONValue("s")},
                                                      {QStringLiteral("kind"), JSONValue(3)},
                                                      {QStringLiteral("action_ids"), JSONValue(JSONValue::Array{})},
                                                      {QStringLiteral("state"), JSONValue("x")}})})),
         "envelope.delivery[0].kind"}, // a kind that is not a string still fails
        {base.setting(QStringLiteral("reminders"), JSONValue(JSONValue::Array{JSONValue(JSONValue::Object{
                                                       {QStringLiteral("action_id"), JSONValue("a")}})})),
         "reminders[0].status"},
        {withConfirmation(JSONValue(rowWithoutArgs)), "confirmation_rows[0].args"},
        {withConfirmation(confirmation.setting(QStringLiteral("args"), JSONValue())), "confirmation_rows[0].args"},
        {withConfirmation(confirmation.setting(QStringLiteral("args"), JSONValue(JSONValue::Array{}))),
         "confirmation_rows[0].args"},
        {withConfirmation(confirmation.setting(
             QStringLiteral("rows"),
             JSONValue(JSONValue::Array{JSONValue(JSONValue::Object{{QStringLiteral("label"), JSONValue("When")}})}))),
         "confirmation_rows[0].rows[0].value"},
        {base.setting(QStringLiteral("approval"),
                      base["approval"].setting(QStringLiteral("auth_revision"), JSONValue("3"))),
         "approval.auth_revision"},
        {base.setting(QStringLiteral("approval"), base["approval"].setting(QStringLiteral("items"), JSONValue())),
         "approval.items"},
        {base.setting(QStringLiteral("presentation"), JSONValue("gold")), "presentation"},
    };
    for (const auto& [json, path] : cases) {
        try {
            coding::decode<AgentCard>(json, coding::wire);
            ADD_FAILURE() << "decoded with a fault at " << path;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.path(), QString::fromLatin1(path));
        }
    }

    const AgentCard lenient =
        coding::decode<AgentCard>(base.setting(QStringLiteral("presentation"), JSONValue())
                                      .setting(QStringLiteral("reminders"), JSONValue(JSONValue::Array{})),
                                  coding::wire);
    EXPECT_EQ(lenient.presentation, std::nullopt);
    EXPECT_TRUE(lenient.reminders.isEmpty());
}

TEST(AgentCard, AcceptsOnlyALaterSnapshotOfTheSameTask)
{
    const AgentCard held = card(QStringLiteral("t1"), 5, QStringLiteral("abc"));
    const struct {
        AgentCard incoming;
        bool accepted;
    } cases[] = {
        {card(QStringLiteral("t2"), 9, QStringLiteral("zzz")), false},
        {card(QStringLiteral("t2"), 5, QStringLiteral("abc")), false},
        {card(QStringLiteral("t1"), 6, QStringLiteral("abc")), true},
        {card(QStringLiteral("t1"), 5, QStringLiteral("abd")), true},
        {card(QStringLiteral("t1"), 5, QStringLiteral("abc")), false},
        {card(QStringLiteral("t1"), 4, QStringLiteral("new")), false},
    };
    for (const auto& [incoming, accepted] : cases)
        EXPECT_EQ(held.accepts(incoming), accepted) << incoming.taskId.toStdString() << " " << incoming.viewRevision;

    AgentCard sameSnapshot = held;
    sameSnapshot.goal = QStringLiteral("something else entirely");
    EXPECT_FALSE(held.accepts(sameSnapshot)); // nothing but revision and digest counts
}

TEST(AgentCard, NeedsConfirmationOnlyForAnOpenApprovalWaitingForTheUser)
{
    const auto approval = [](const char* status) {
        return AgentApproval{QStringLiteral("ap"), 1, QString::fromLatin1(status), {}, {}, {}};
    };
    const struct {
        AgentTaskStatus status;
        std::optional<AgentApproval> approval;
        bool needs;
    } cases[] = {
        {AgentTaskStatus::waitingYou, approval("open"), true},
        {AgentTaskStatus::waitingDevice, approval("open"), false},
        {AgentTaskStatus::waitingYou, std::nullopt, false},
        {AgentTaskStatus::waitingYou, approval("Open"), false},
        {AgentTaskStatus::waitingYou, approval("decided"), false},
    };
    for (const auto& [status, approvalValue, needs] : cases) {
        AgentCard c = card(QStringLiteral("t"), 1, QStringLiteral("d"));
        c.status = status;
        c.approval = approvalValue;
        EXPECT_EQ(c.needsConfirmation(), needs) << coding::wireString(status).toStdString();
    }
}

TEST(AgentCard, IsWithdrawnWhenEveryReminderIsGone)
{
    const auto reminders = [](std::initializer_list<const char*> statuses) {
        QList<AgentLiveReminder> list;
        for (const char* status : statuses)
            list.append(AgentLiveReminder{QStringLiteral("a"), std::nullopt, QString::fromLatin1(status), std::nullopt,
                                          std::nullopt});
        return list;
    };
    const std::pair<QList<AgentLiveReminder>, bool> cases[] = {
        {reminders({}), false},
        {reminders({"canceled", "deleted"}), true},
        {reminders({"canceled", "deleted", "scheduled"}), false},
        {reminders({"Canceled"}), false},
    };
    for (const auto& [list, withdrawn] : cases) {
        AgentCard c = card(QStringLiteral("t"), 1, QStringLiteral("d"));
        c.reminders = list;
        EXPECT_EQ(c.isWithdrawn(), withdrawn) << list.size();
    }
}

TEST(AgentCard, HasWriteProofOnlyForAWriteWithEvidenceAndReceipt)
{
    const JSONValue receipt(JSONValue::Object{{QStringLiteral("event_identifier"), JSONValue("E")}});
    const QString evidence = QStringLiteral("ev");
    const std::pair<AgentResult, bool> cases[] = {
        {result(AgentDeliveryKind::draft, evidence, receipt), false},
        {result(AgentDeliveryKind::steps, evidence, receipt), false},
        {result(AgentDeliveryKind::unknown, evidence, receipt), false},
        {result(AgentDeliveryKind::note, QString(), receipt), true}, // empty evidence still counts
        {result(AgentDeliveryKind::reminder, evidence, JSONValue(false)), true},
        {result(AgentDeliveryKind::event, std::nullopt, receipt), false},
        {result(AgentDeliveryKind::event, evidence, std::nullopt), false},
    };
    for (const auto& [r, proof] : cases) {
        AgentCard c = card(QStringLiteral("t"), 1, QStringLiteral("d"));
        c.envelope.results = {r};
        EXPECT_EQ(c.hasWriteProof(), proof) << coding::wireString(r.kind).toStdString();
    }

    // A receipt sent as JSON null is no receipt at all.
    const AgentResult fromWire = coding::decode<AgentResult>(
        QByteArray(R"({"action_id": "a", "kind": "note", "text": "t", "evidence": "e", "receipt": null})"),
        coding::wire);
    EXPECT_EQ(fromWire.receipt, std::nullopt);
}

TEST(AgentCard, EnumerationsReadOnlyTheirExactWireStrings)
{
    EXPECT_EQ(allAgentTaskStatuses.size(), 11u);
    int open = 0;
    for (const AgentTaskStatus status : allAgentTaskStatuses) {
        EXPECT_EQ(coding::fromWireString<AgentTaskStatus>(coding::wireString(status)), status);
        open += isOpen(status) ? 1 : 0;
    }
    EXPECT_EQ(open, 6);
    EXPECT_TRUE(isOpen(AgentTaskStatus::canceling));
    EXPECT_FALSE(isOpen(AgentTaskStatus::unverified));
    EXPECT_EQ(coding::fromWireString<AgentTaskStatus>(QStringLiteral("waitingYou")), std::nullopt);
    EXPECT_EQ(coding::fromWireString<AgentTone>(QStringLiteral("Gold")), std::nullopt);
    // Made from text, an unknown delivery kind is no kind; only decoding falls back to `unknown`.
    EXPECT_EQ(agentDeliveryKind(QStringLiteral("calendar")), std::nullopt);
    EXPECT_EQ(agentDeliveryKind(QStringLiteral("unknown")), AgentDeliveryKind::unknown);
    EXPECT_EQ(coding::decode<AgentDeliveryKind>(QByteArray(R"("calendar")")), AgentDeliveryKind::unknown);
    EXPECT_THROW(coding::decode<AgentDeliveryKind>(QByteArray("null")), DecodingError);
}

TEST(AgentConfirmation, ComparesArgumentsAsPairsAndTextsByCanonicalForm)
{
    const auto decode = [](const char* json) {
        return coding::decode<AgentConfirmation>(QByteArray(json), coding::wire);
    };
    const AgentConfirmation a =
        decode(R"({"action_id": "a", "tool": "add_event", "args": {"x": 1, "y": "two"}, "rows": []})");
    const AgentConfirmation b =
        decode(R"({"rows": [], "args": {"y": "two", "x": 1}, "tool": "add_event", "action_id": "a"})");
    const AgentConfirmation c =
        decode(R"({"action_id": "a", "tool": "add_event", "args": {"x": 2, "y": "two"}, "rows": []})");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // "Café" written precomposed and with a combining accent is the same text.
    AgentFactRow composed{QStringLiteral("Where"), QString::fromUtf8("Caf\u00e9")};
    AgentFactRow decomposed{QStringLiteral("Where"), QString::fromUtf8("Cafe\u0301")};
    EXPECT_EQ(composed, decomposed);
    AgentPresentation left{QStringLiteral("s"),
                           AgentTone::blue,
                           {{QString::fromUtf8("\u00e9t\u00e9"), QStringLiteral("v")}},
                           std::nullopt};
    AgentPresentation right{QStringLiteral("s"),
                            AgentTone::blue,
                            {{QString::fromUtf8("e\u0301te\u0301"), QStringLiteral("v")}},
                            std::nullopt};
    EXPECT_EQ(left, right);
    right.fallbackText = QString();
    EXPECT_NE(left, right);
}

} // namespace palvine
