#include "PalvineKit/Reminders/NativeICalendarReminderStore.h"
#include "PalvineKit/Reminders/NativeTaskReminders.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/Notifications/DesktopNotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineKitServices/TestNotificationServer.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;

QCoro::Task<bool> yes()
{
    co_return true;
}

const QString pet = QStringLiteral("pet-1");

// The model against the local service, a real notification server on the private bus, and the
// reminder folder in a temporary home. Time moves only when the test says so.
class TaskRemindersTest : public test::LocalServiceFixture {
protected:
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<test::TestNotificationServer> server;
    std::shared_ptr<DesktopNotificationCenter> center;
    std::shared_ptr<NativeICalendarReminderStore> calendar;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
    std::unique_ptr<NativeTaskReminders> model;
    QStringList rooms;

    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
        server = std::make_unique<test::TestNotificationServer>();
        ASSERT_TRUE(server->registered());
        center = std::make_shared<DesktopNotificationCenter>(*defaults, clock, QDBusConnection::sessionBus(),
                                                             server->service());
        center->setPermissionPrompt(yes);
        calendar = std::make_shared<NativeICalendarReminderStore>(*defaults, dir.filePath(QStringLiteral("reminders")));
        calendar->setAccessPrompt(yes);
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-kit-test-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        ASSERT_FALSE(test::run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {certificate().certificate};
        auth = std::make_shared<AuthSession>(APIConfiguration(url(QStringLiteral("/")), 100), store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.localStateRoot = dir.filePath(QStringLiteral("state"));
        client = std::make_unique<PalvineClient>(APIConfiguration(url(QStringLiteral("/")), 100), auth, options);
        makeModel();
        serveTasks(
            R"([{"id": "t-1", "tool": "reminder", "text": "Water the basil", "due_at": "2024-01-01T00:10:00Z", "status": "scheduled"},
                       {"id": "t-2", "tool": "reminder", "text": "Stretch", "due_at": "2024-01-01T02:00:00Z", "status": "canceled"},
                       {"id": "t-3", "tool": "timer", "text": "Tea", "due_at": "2024-01-01T02:00:00Z", "status": "scheduled"},
                       {"id": "t-4", "tool": "reminder", "text": "Call mum", "due_at": "2024-01-01T03:00:00Z", "status": "running"}])");
        service().route(
            "GET", QStringLiteral("/api/native/v1/companions/{id}/events"),
            Answer::json(200, R"({"updated_at": "", "unread_count": 0, "pending_count": 0, "has_more": false,
                                            "events": [{"id": "task-gone", "kind": "task", "unread": false, "status": "done"}]})"));
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/events/{eventID}"),
                        Answer::json(404, R"({"error": "not_found"})"));
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/notes"),
                        Answer::json(200, R"({"notes": [
            {"id": "n-1", "text": "Buy seeds", "kind": "todo", "original_text": "", "status": "open",
             "due_at": "2024-01-01T01:00:00.500Z", "task_id": "t-5", "source": "todo", "created_at": ""},
            {"id": "n-2", "text": "Old", "kind": "todo", "original_text": "", "status": "open",
             "due_at": "2023-12-31T01:00:00Z", "task_id": "t-6", "source": "todo", "created_at": ""},
            {"id": "n-3", "text": "Water the basil", "kind": "todo", "original_text": "", "status": "open",
             "due_at": "2024-01-01T00:10:00Z", "task_id": "t-1", "source": "todo", "created_at": ""}]})"));
    }

    void TearDown() override
    {
        if (model)
            test::spinUntil([&] { return !model->working(); });
        model.reset();
        client.reset();
        if (store)
            test::run(store->save(std::nullopt));
        LocalServiceFixture::TearDown();
    }

    void makeModel()
    {
        model = std::make_unique<NativeTaskReminders>(*defaults, calendar, center, clock);
        model->openRoom = [this](QString opened) { rooms << opened; };
    }
    void serveTasks(const char* tasks)
    {
        service().route("GET", QStringLiteral("/api/companions/{id}/tasks"),
                        Answer::json(200, QByteArray(R"({"tasks": )") + tasks + "}"));
    }
    void activate()
    {
        const auto outcome =
            test::run(model->activate(client.get(), QStringLiteral("u1"), QStringLiteral("https://svc"),
                                      {NativeTaskCompanion{pet, QStringLiteral("Mochi"), false}}));
        ASSERT_FALSE(outcome.error);
        ASSERT_TRUE(test::spinUntil([&] { return !model->working(); }));
    }
    QStringList taskIDs() const
    {
        QStringList ids;
        for (const auto& task : model->tasks())
            ids << task.id;
        ids.sort();
        return ids;
    }
    QList<localservice::RecordedRequest> requests(const QByteArray& method)
    {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : service().requests())
            if (request.method == method && request.path.contains("/tasks"))
                found << request;
        return found;
    }
    int reminderFiles() const
    {
        int count = 0;
        const QDir root(calendar->root());
        for (const auto& list : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            count += QDir(root.filePath(list)).entryList({QStringLiteral("*.ics")}).size();
        return count;
    }
};

TEST_F(TaskRemindersTest, RefreshMergesServiceTasksAndNotesAndSchedulesNotifications)
{
    activate();
    EXPECT_EQ(taskIDs(), (QStringList{QStringLiteral("t-1"), QStringLiteral("t-4"), QStringLiteral("t-5"),
                                      QStringLiteral("t-6")}));
    for (const auto& task : model->tasks()) {
        if (task.id == QStringLiteral("t-1")) {
            EXPECT_EQ(task.noteID, QStringLiteral("n-3"));
        }
        if (task.id == QStringLiteral("t-6")) {
            EXPECT_EQ(task.status, QStringLiteral("completed")) << "an open note due in the past";
        }
    }
    EXPECT_TRUE(defaults->bytesValue(model->key(QStringLiteral(".tasks"))).has_value());
    EXPECT_EQ(model->scope(), QStringLiteral("https://svc/u1"));
    EXPECT_FALSE(model->failure());

    // Only scheduled, upcoming tasks are announced, each at its time.
    QStringList pending;
    for (const auto& request : center->pendingRequests())
        pending << request.identifier;
    pending.sort();
    EXPECT_EQ(pending, (QStringList{QStringLiteral("palvine.task.t-1"), QStringLiteral("palvine.task.t-5")}));
    EXPECT_EQ(center->authorizationStatus(), NotificationAuthorization::authorized) << "the question was asked";
    ASSERT_EQ(center->categories().size(), 1);
    EXPECT_EQ(center->categories()[0].actions.size(), 2);
}

TEST_F(TaskRemindersTest, DoneOnTheDesktopNotificationCompletesTheTaskAtTheService)
{
    model->installNotificationDelegate();
    activate();
    service().clearRequests();
    clock->advance(10min);
    ASSERT_TRUE(test::spinUntil([&] { return !server->shown.isEmpty(); }));
    const auto shown = server->shown.last();
    EXPECT_EQ(shown.summary, QStringLiteral("Mochi"));
    EXPECT_TRUE(shown.body.contains(QStringLiteral("Water the basil")));
    ASSERT_TRUE(shown.actions.contains(QStringLiteral("palvine.task.done")));

    // Like the real service, the note marked done takes its task away, so a refresh that follows the
    // completion does not bring t-1 back.
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/notes"),
                    Answer::json(200, R"({"notes": []})"));
    serveTasks(R"([{"id": "t-4", "tool": "reminder", "text": "Call mum", "due_at": "2024-01-01T03:00:00Z",
                    "status": "running"}])");

    // A click is accepted only once the centre has the server's answer with the notification's id.
    ASSERT_TRUE(test::spinUntil([&] { return !center->deliveredNotifications().isEmpty(); }));
    server->invoke(shown.id, QStringLiteral("palvine.task.done"));
    ASSERT_TRUE(test::spinUntil([&] { return !taskIDs().contains(QStringLiteral("t-1")); }));
    // t-1 came from a note: the note is marked done.
    const auto patches = [&] {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : service().requests())
            if (request.method == "PATCH")
                found << request;
        return found;
    }();
    ASSERT_EQ(patches.size(), 1);
    EXPECT_TRUE(patches[0].path.endsWith("/life/notes/n-3"));
    EXPECT_EQ(QJsonDocument::fromJson(patches[0].body).object().value(QStringLiteral("status")).toString(),
              QStringLiteral("done"));
    EXPECT_TRUE(test::spinUntil([&] { return server->closed.size() == 1; })) << "the shown notification is taken away";
}

TEST_F(TaskRemindersTest, DoneOfAServiceTaskDeletesItOnceAndRemembersIt)
{
    activate();
    service().clearRequests();
    const auto first = model->handle(pet, QStringLiteral("t-4"), NativeTaskReminders::doneAction, model->scope());
    const auto second = model->handle(pet, QStringLiteral("t-4"), NativeTaskReminders::doneAction, model->scope());
    ASSERT_TRUE(test::spinUntil([&] { return !model->working() && !taskIDs().contains(QStringLiteral("t-4")); }));
    ASSERT_EQ(requests("DELETE").size(), 1);
    EXPECT_TRUE(requests("DELETE")[0].path.endsWith("/tasks/t-4"));
    EXPECT_TRUE(model->completedIDs().contains(QStringLiteral("t-4")));

    // The service still lists it: it does not come back.
    test::run(model->refresh(pet));
    test::spinUntil([&] { return !model->working(); });
    EXPECT_FALSE(taskIDs().contains(QStringLiteral("t-4")));

    // An answer for another account changes nothing.
    test::run(model->handle(pet, QStringLiteral("t-1"), NativeTaskReminders::doneAction, QStringLiteral("other/u2")));
    EXPECT_TRUE(taskIDs().contains(QStringLiteral("t-1")));
    EXPECT_TRUE(rooms.isEmpty());
}

TEST_F(TaskRemindersTest, SnoozeMakesTheSuccessorBeforeDeletingTheOldTask)
{
    activate();
    service().clearRequests();
    const QDateTime handledAt = clock->wallNow();
    test::run(model->handle(pet, QStringLiteral("t-4"), NativeTaskReminders::snoozeAction, model->scope()));
    test::spinUntil([&] { return !model->working(); });
    QList<QByteArray> order;
    for (const auto& request : service().requests())
        if (request.path.contains("/tasks") && request.method != "GET")
            order << request.method;
    EXPECT_EQ(order, (QList<QByteArray>{"POST", "DELETE"}));
    const auto body = QJsonDocument::fromJson(requests("POST").at(0).body).object();
    EXPECT_EQ(body.value(QStringLiteral("text")).toString(), QStringLiteral("Call mum"));
    EXPECT_EQ(body.value(QStringLiteral("due_at")).toString(), handledAt.addSecs(600).toString(Qt::ISODate));
    EXPECT_NE(body.value(QStringLiteral("id")).toString(), QStringLiteral("t-4"));

    // A failed creation deletes nothing, shows the failure and opens the room.
    service().clearRequests();
    service().route("POST", QStringLiteral("/api/companions/{id}/tasks"), Answer::json(500, R"({"error": "down"})"));
    ASSERT_TRUE(taskIDs().contains(QStringLiteral("t-4")));
    test::run(model->handle(pet, QStringLiteral("t-4"), NativeTaskReminders::snoozeAction, model->scope()));
    test::spinUntil([&] { return !model->working(); });
    EXPECT_EQ(requests("POST").size(), 1);
    EXPECT_TRUE(requests("DELETE").isEmpty());
    EXPECT_TRUE(model->failure().has_value());
    EXPECT_EQ(rooms, QStringList{pet});
    EXPECT_TRUE(taskIDs().contains(QStringLiteral("t-4")));
}

TEST_F(TaskRemindersTest, AFailedOrPartialLoadNeverDeletesMirroredReminders)
{
    activate();
    test::run(model->setSyncEnabled(true));
    test::spinUntil([&] { return !model->working(); });
    ASSERT_TRUE(model->syncEnabled());
    ASSERT_EQ(reminderFiles(), 4);
    EXPECT_EQ(model->syncedTaskIDs().size(), 4);

    // The next start finds its stored list broken and the service failing.
    model.reset();
    defaults->setBytes(QStringLiteral("palvine.taskReminders.https://svc/u1.tasks"), "{broken");
    service().route("GET", QStringLiteral("/api/companions/{id}/tasks"), Answer::json(503, R"({"error": "busy"})"));
    makeModel();
    activate();
    EXPECT_TRUE(model->tasks().isEmpty());
    EXPECT_TRUE(model->failure().has_value());
    EXPECT_EQ(reminderFiles(), 4) << "reminders were deleted after a failed load";

    // Once the service answers in full, a task that is really gone loses its reminder.
    serveTasks(
        R"([{"id": "t-1", "tool": "reminder", "text": "Water the basil", "due_at": "2024-01-01T00:10:00Z", "status": "scheduled"}])");
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/notes"),
                    Answer::json(200, R"({"notes": []})"));
    test::run(model->refresh(pet));
    test::spinUntil([&] { return !model->working(); });
    EXPECT_EQ(taskIDs(), QStringList{QStringLiteral("t-1")});
    EXPECT_EQ(reminderFiles(), 1);
}

TEST_F(TaskRemindersTest, NotificationsStayWithinTheApplicationsBudget)
{
    QByteArray tasks = "[";
    for (int n = 0; n < 70; ++n) {
        const auto due = QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::UTC).addSecs(60 * (70 - n));
        tasks +=
            QStringLiteral(
                R"(%1{"id": "s-%2", "tool": "reminder", "text": "Task %2", "due_at": "%3", "status": "scheduled"})")
                .arg(n ? QStringLiteral(",") : QString())
                .arg(n, 2, 10, QLatin1Char('0'))
                .arg(due.toString(Qt::ISODate))
                .toUtf8();
    }
    serveTasks(tasks + "]");
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/notes"),
                    Answer::json(200, R"({"notes": []})"));

    const auto taskRequests = [&] {
        QStringList ids;
        for (const auto& request : center->pendingRequests())
            if (request.identifier.startsWith(NativeTaskReminders::requestPrefix))
                ids << request.identifier;
        return ids;
    };
    struct Case {
        int others;
        int expected;
    };
    for (const auto c : {Case{0, 60}, Case{10, 54}, Case{64, 0}}) {
        for (int n = 0; n < c.others; ++n)
            test::run(
                center->add(NotificationRequest{QStringLiteral("water.%1").arg(n), {}, clock->wallNow().addDays(1)}));
        if (model->scope().isEmpty())
            activate();
        else
            test::run(model->reconcile());
        test::spinUntil([&] { return !model->working(); });
        const auto ids = taskRequests();
        EXPECT_EQ(ids.size(), c.expected) << c.others << " other requests";
        // The earliest due times win: s-69 is due first.
        if (c.expected > 0) {
            EXPECT_TRUE(ids.contains(QStringLiteral("palvine.task.s-69")));
            EXPECT_FALSE(ids.contains(QStringLiteral("palvine.task.s-00")));
        }
    }
}

TEST_F(TaskRemindersTest, SyncSwitchFollowsThePersonsAnswer)
{
    activate();
    calendar->setAccessPrompt([]() -> QCoro::Task<bool> { co_return false; });
    test::run(model->setSyncEnabled(true));
    EXPECT_FALSE(model->syncEnabled());
    EXPECT_EQ(model->access(), NativeReminderCalendarAccess::denied);
    EXPECT_EQ(defaults->boolValue(model->key(QStringLiteral(".sync"))), false);
    EXPECT_EQ(reminderFiles(), 0);
    EXPECT_FALSE(model->busy());

    NativeNotebookNote note;
    note.taskId = QStringLiteral("t-1");
    EXPECT_FALSE(model->isSynced(note));
}

TEST_F(TaskRemindersTest, AnswerBeforeActivationIsHandledAfterIt)
{
    test::run(
        model->handle(pet, QStringLiteral("t-4"), NativeTaskReminders::doneAction, QStringLiteral("https://svc/u1")));
    ASSERT_TRUE(model->pendingAction().has_value());
    activate();
    test::spinUntil([&] { return !model->working() && !taskIDs().contains(QStringLiteral("t-4")); });
    EXPECT_FALSE(taskIDs().contains(QStringLiteral("t-4")));
    EXPECT_EQ(requests("DELETE").size(), 1);

    // Sign-out takes this account's notifications away and keeps the switches.
    ASSERT_FALSE(center->pendingRequests().isEmpty());
    model->reset();
    test::spinUntil([&] { return center->pendingRequests().isEmpty(); });
    EXPECT_TRUE(center->pendingRequests().isEmpty());
    EXPECT_TRUE(model->scope().isEmpty());
}

} // namespace
} // namespace palvine
