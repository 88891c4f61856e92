#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace palvine::test {
namespace {

QStringList& startupLines()
{
    static QStringList lines;
    return lines;
}

void captureStartup(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category).endsWith("Startup"))
        startupLines().append(message);
}

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

QByteArray companionList(const QStringList& ids, const QString& preparing = {})
{
    QStringList pets;
    for (const QString& id : ids) {
        pets.append(QStringLiteral(R"({"id":"%1","name":"%1","personality":"calm","scene_id":"living_room",)"
                                   R"("state":{"affection":40,"streak_days":1,"touches_day":"","touches_today":0},)"
                                   R"("settings":{},"created_at":"2024-04-28T09:30:00Z","day_count":1,)"
                                   R"("resolved_kit":"dog"%2})")
                        .arg(id, id == preparing ? QStringLiteral(R"(,"preparing":true)") : QString()));
    }
    return QStringLiteral(R"({"pets":[%1]})").arg(pets.join(QLatin1Char(','))).toUtf8();
}

class MacAppModelTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
        startupLines().clear();
        previousHandler = qInstallMessageHandler(captureStartup);
        model = makeModel();
    }

    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        model.reset();
        CompanionFixture::TearDown();
    }

    std::unique_ptr<MacAppModel> makeModel()
    {
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        return std::make_unique<MacAppModel>(options);
    }

    QStringList linesStartingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : startupLines()) {
            if (line.startsWith(prefix))
                found.append(line);
        }
        return found;
    }

    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::unique_ptr<MacAppModel> model;
    QtMessageHandler previousHandler = nullptr;
};

TEST(MacAppModelRules, SessionStoreNamesKeepEnvironmentsAndPersonalAddressesApart)
{
    const QUrl base(QStringLiteral("https://dev.example.com/"));
    EXPECT_EQ(MacAppModel::sessionStoreName(std::nullopt, QStringLiteral("unconfigured"), false, base),
              QStringLiteral("app.palvine.mac.local.unconfigured.session"));
    EXPECT_EQ(
        MacAppModel::sessionStoreName(QStringLiteral("app.palvine.Palvine"), QStringLiteral("staging"), true, base),
        QStringLiteral("app.palvine.Palvine.staging.personal.https://dev.example.com/.session"));
    EXPECT_EQ(
        MacAppModel::sessionStoreName(QStringLiteral("app.palvine.Palvine"), QStringLiteral("staging"), false, base),
        QStringLiteral("app.palvine.Palvine.staging.session"));

    const QList<std::pair<std::optional<QString>, qint64>> builds = {
        {std::nullopt, 1},          {QString(), 1},
        {QStringLiteral("abc"), 1}, {QStringLiteral("+42"), 42},
        {QStringLiteral("-3"), -3}, {QStringLiteral("17"), 17},
        {QStringLiteral("++4"), 1},
    };
    for (const auto& [version, number] : builds)
        EXPECT_EQ(MacAppModel::clientBuildNumber(version), number)
            << version.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(MacAppModelRules, PreparingCompaniansComeFirstInServiceOrder)
{
    QList<CompanionSummary> summaries(3);
    summaries[0].id = QStringLiteral("a");
    summaries[1].id = QStringLiteral("b");
    summaries[2].id = QStringLiteral("c");
    summaries[2].preparing = true;
    QStringList order;
    for (const MacCompanion& companion : MacAppModel::orderedCompanions(summaries))
        order.append(companion.id());
    EXPECT_EQ(order, (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(MacAppModelRules, TheFirstMeetingBodyCarriesOnlyItsEntryAndZones)
{
    NativeFirstMeeting meeting;
    meeting.entryAt = QString();
    meeting.presses = 5;
    JSONValue::Object body = MacAppModel::firstMeetingStateBody(meeting);
    EXPECT_EQ(body.keys(), (QStringList{QStringLiteral("first_meeting"), QStringLiteral("settings")}));
    EXPECT_EQ(body[QStringLiteral("first_meeting")]["touch_zones"].kind(), JSONValue::Kind::object);
    EXPECT_EQ(body[QStringLiteral("first_meeting")]["entry_at"], JSONValue(QString()));
    meeting.touchZones.insert(QStringLiteral("head"), 3);
    body = MacAppModel::firstMeetingStateBody(meeting);
    EXPECT_EQ(body[QStringLiteral("first_meeting")]["touch_zones"]["head"], JSONValue(3.0));
    EXPECT_TRUE(body[QStringLiteral("settings")]["met_at"].string().endsWith(QLatin1Char('Z')));
}

TEST_F(MacAppModelTest, RestoreBringsBackTheUserAndOpensTheFirstCompanion)
{
    ASSERT_FALSE(run(model->restore()).error);
    EXPECT_EQ(model->startupPhase(), NativeStartupPhase::ready);
    EXPECT_TRUE(model->restored());
    EXPECT_FALSE(model->restoring());
    EXPECT_TRUE(model->authenticated());
    ASSERT_TRUE(model->user());
    EXPECT_EQ(model->user()->id, QStringLiteral("user_ada"));
    ASSERT_EQ(model->companions().size(), 1);
    EXPECT_EQ(model->selectedID(), std::optional<QString>(QStringLiteral("pet_mochi")));
    ASSERT_TRUE(model->detail());
    EXPECT_TRUE(model->engineState());
    EXPECT_EQ(model->messages().size(), 4);
    ASSERT_TRUE(model->writer());
    EXPECT_EQ(model->writer()->revision(), 8) << "the visit was written through the writer";
    EXPECT_FALSE(model->busy());
    EXPECT_FALSE(model->error());
    EXPECT_TRUE(model->bondAvailable());

    EXPECT_EQ(linesStartingWith(QStringLiteral("launch_begin")).size(), 1);
    EXPECT_EQ(linesStartingWith(QStringLiteral("launch_auth ms=")).size(), 1);
    EXPECT_EQ(linesStartingWith(QStringLiteral("launch_first_content source=network")).size(), 1);
    EXPECT_EQ(linesStartingWith(QStringLiteral("room_first_content source=network")).size(), 1);
    EXPECT_EQ(linesStartingWith(QStringLiteral("room_open_complete ms=")).size(), 1);

    // Done once: a later restore returns at once, and a later reload never logs first content again.
    ASSERT_FALSE(run(model->restore()).error);
    ASSERT_FALSE(run(model->reloadCompanions()).error);
    EXPECT_EQ(linesStartingWith(QStringLiteral("launch_begin")).size(), 1);
    EXPECT_EQ(linesStartingWith(QStringLiteral("launch_first_content")).size(), 1);
}

TEST_F(MacAppModelTest, RestoreWithoutAStoredTokenEndsReadyAndSignedOut)
{
    ASSERT_FALSE(run(store->save(std::nullopt)).error);
    ASSERT_FALSE(run(model->restore()).error);
    EXPECT_EQ(model->startupPhase(), NativeStartupPhase::ready);
    EXPECT_TRUE(model->restored());
    EXPECT_FALSE(model->authenticated());
    EXPECT_TRUE(linesStartingWith(QStringLiteral("launch_auth")).isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/companions"), "GET").isEmpty());
}

TEST_F(MacAppModelTest, AUserWhoseGatesAreOpenIsSignedInButNothingLoads)
{
    struct Case {
        const char* name;
        QByteArray answer;
    };
    QJsonObject withoutAge = QJsonDocument::fromJson(sessionAnswer()).object();
    QJsonObject user = withoutAge.value("user").toObject();
    user.remove("age_confirmed_at");
    withoutAge.insert("user", user);
    const QList<Case> cases = {
        {"age not confirmed", QJsonDocument(withoutAge).toJson(QJsonDocument::Compact)},
        {"consent of another version", sessionAnswer(QStringLiteral("user_ada"), QStringLiteral("2025-01"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        service().route("GET", QStringLiteral("/api/auth/get-session"), localservice::Answer::json(200, c.answer));
        auto fresh = makeModel();
        ASSERT_FALSE(run(fresh->restore()).error);
        EXPECT_TRUE(fresh->authenticated());
        EXPECT_EQ(fresh->startupPhase(), NativeStartupPhase::ready);
        EXPECT_FALSE(fresh->restoring());
        EXPECT_TRUE(requestsTo(QStringLiteral("/api/companions"), "GET").isEmpty());
        EXPECT_EQ(fresh->collectionEpoch(), 0);
    }
}

TEST_F(MacAppModelTest, SigningOutDuringTheSessionCheckDropsItsAnswer)
{
    service().route("GET", QStringLiteral("/api/auth/get-session"),
                    localservice::Answer::json(200, sessionAnswer()).after(std::chrono::milliseconds(300)));
    auto restoring = start(model->restore());
    ASSERT_TRUE(service().waitForRequests(1));
    auto signingOut = start(model->signOut(true));
    ASSERT_TRUE(spinUntil([&] { return restoring->finished && signingOut->finished; }));
    EXPECT_FALSE(model->authenticated());
    EXPECT_FALSE(model->user());
    EXPECT_FALSE(model->restoring());
    EXPECT_FALSE(model->restored());
    EXPECT_TRUE(model->companions().isEmpty());
}

TEST_F(MacAppModelTest, ACapabilityFailureAfterSignInKeepsTheUserAndShowsTheConnectionText)
{
    service().route("GET", QStringLiteral("/api/native/v1/capabilities"), localservice::Answer::json(500, "{}"));
    ASSERT_FALSE(run(model->restore()).error);
    EXPECT_TRUE(model->authenticated());
    EXPECT_EQ(model->startupPhase(), NativeStartupPhase::ready);
    EXPECT_TRUE(model->restored());
    EXPECT_EQ(model->error(),
              std::optional<QString>(text("shell.unable_to_connect_check_your_connection_and_try_again")));
}

TEST_F(MacAppModelTest, OnlyTheNewestOpeningAppliesItsResults)
{
    service().route(
        "GET", QStringLiteral("/api/companions"),
        localservice::Answer::json(200, companionList({QStringLiteral("pet_mochi"), QStringLiteral("pet_slow")})));
    ASSERT_FALSE(run(model->restore()).error);
    ASSERT_EQ(model->companions().size(), 2);
    service().route("GET", QStringLiteral("/api/native/v1/companions/pet_slow"),
                    localservice::Answer::json(500, "{}").after(std::chrono::milliseconds(300)));
    const qint64 selectionBefore = model->selectionEpoch();
    auto slow = start(model->openCompanion(model->companions().at(1)));
    auto fast = start(model->openCompanion(model->companions().at(0)));
    ASSERT_TRUE(spinUntil([&] { return slow->finished && fast->finished; }));
    EXPECT_EQ(model->selectionEpoch(), selectionBefore + 2);
    EXPECT_EQ(model->selectedID(), std::optional<QString>(QStringLiteral("pet_mochi")));
    ASSERT_TRUE(model->detail());
    EXPECT_EQ(model->detail()->pet.id, QStringLiteral("pet_mochi"));
    EXPECT_FALSE(model->error()) << "the overtaken opening's failure is not shown";
}

TEST_F(MacAppModelTest, SigningOutDuringAnOpeningAppliesNothingAndShowsNoError)
{
    ASSERT_FALSE(run(model->restore()).error);
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                    localservice::Answer::json(500, "{}").after(std::chrono::milliseconds(300)));
    auto opening = start(model->openCompanion(model->companions().first()));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/pet_mochi"), "GET").isEmpty(); }));
    ASSERT_FALSE(run(model->signOut(true)).error);
    ASSERT_TRUE(spinUntil([&] { return opening->finished; }));
    EXPECT_FALSE(model->detail());
    EXPECT_FALSE(model->error());
    EXPECT_FALSE(model->selectedID());
}

TEST_F(MacAppModelTest, ServiceFailuresReadTheSameWayEveryTime)
{
    struct Case {
        const char* name;
        std::exception_ptr failure;
        QString shown;
    };
    const QList<Case> cases = {
        {"503", std::make_exception_ptr(PalvineError::server(503, QString())),
         text("shell.this_room_cannot_open_right_now_try_again_later")},
        {"500", std::make_exception_ptr(PalvineError::server(500, QString())),
         text("shell.content_could_not_be_loaded_check_your_connection")},
        {"session expired", std::make_exception_ptr(PalvineError::unauthenticated()),
         text("shell.your_session_expired_sign_out_and_sign_in_again")},
        {"keychain", std::make_exception_ptr(PalvineError::credentialStore(-25300)),
         PalvineError::credentialStore(-25300).errorDescription()},
        {"not ours", std::make_exception_ptr(std::runtime_error("socket")),
         text("shell.content_could_not_be_loaded_check_your_connection")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->showRoomOpenFailure(c.failure);
        EXPECT_EQ(model->error(), std::optional<QString>(c.shown));
        EXPECT_FALSE(model->errorIsReply());
    }
    QSignalSpy changed(model.get(), &MacAppModel::changed);
    model->showRoomOpenFailure(cases.last().failure);
    EXPECT_EQ(changed.count(), 0) << "the same text again notifies nobody";
}

TEST_F(MacAppModelTest, ANewerReloadOwnsTheListAndTheBusyFlag)
{
    ASSERT_FALSE(run(model->restore()).error);
    service().route("GET", QStringLiteral("/api/companions"),
                    localservice::Answer::json(200, companionList({QStringLiteral("pet_old")}))
                        .after(std::chrono::milliseconds(300)));
    auto older = start(model->reloadCompanions());
    service().route("GET", QStringLiteral("/api/companions"), localservice::Answer::json(200, companionList({})));
    auto newer = start(model->reloadCompanions());
    EXPECT_TRUE(model->busy());
    ASSERT_TRUE(spinUntil([&] { return older->finished && newer->finished; }));
    EXPECT_TRUE(model->companions().isEmpty()) << "the older answer is dropped";
    EXPECT_FALSE(model->busy());
    EXPECT_FALSE(model->selectedID()) << "the selected companion left the list";
    EXPECT_FALSE(model->detail());
    EXPECT_FALSE(model->writer());
}

TEST_F(MacAppModelTest, SignInKeepsTheListForTheSameAccountAndDropsItForAnother)
{
    ASSERT_FALSE(run(model->restore()).error);
    const AuthUser same = *model->user();
    const qint64 epoch = model->epoch();
    service().route("GET", QStringLiteral("/api/companions"),
                    localservice::Answer::json(200, companionList({QStringLiteral("pet_mochi")}))
                        .after(std::chrono::milliseconds(200)));
    auto again = start(model->applySignedIn(same));
    EXPECT_EQ(model->companions().size(), 1) << "the same account keeps its list while reloading";
    ASSERT_TRUE(spinUntil([&] { return again->finished; }));
    EXPECT_EQ(model->epoch(), epoch + 1);

    AuthUser other = same;
    other.id = QStringLiteral("user_bo");
    auth->setUser(other); // the sign-in flow signed the new account in
    auto switched = start(model->applySignedIn(other));
    EXPECT_TRUE(model->companions().isEmpty()) << "another account's list goes before the client switches ";
    EXPECT_FALSE(model->selectedID());
    ASSERT_TRUE(spinUntil([&] { return switched->finished; }));
    EXPECT_EQ(model->user()->id, QStringLiteral("user_bo"));
}

TEST_F(MacAppModelTest, SignOutTearsDownLocallyThenTellsTheServiceOnce)
{
    ASSERT_FALSE(run(model->restore()).error);
    const QString engineBefore = model->engineID();
    const qint64 selectionBefore = model->selectionEpoch();
    const std::shared_ptr<StateWriteCoordinator> writer = model->writer();
    ASSERT_TRUE(writer);
    service().clearRequests();
    bool notified = false;
    QSignalSpy changed(model.get(), &MacAppModel::changed);
    auto signingOut = start(model->signOut(false));
    EXPECT_FALSE(model->authenticated()) << "signed out before anything is awaited";
    ASSERT_TRUE(spinUntil([&] { return signingOut->finished; }));
    notified = changed.count() > 0;
    EXPECT_TRUE(notified);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/auth/sign-out"), "POST").size(), 1);
    EXPECT_NE(model->engineID(), engineBefore);
    EXPECT_EQ(model->selectionEpoch(), selectionBefore + 1);
    EXPECT_FALSE(writer->isActive());
    EXPECT_TRUE(model->companions().isEmpty());
    EXPECT_FALSE(model->user());
    const auto token = run(store->load());
    ASSERT_TRUE(token.value);
    EXPECT_FALSE(*token.value) << "the stored token is gone";

    ASSERT_FALSE(run(model->signOut(true)).error);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/auth/sign-out"), "POST").size(), 1)
        << "an ended session is not told again";
}

TEST_F(MacAppModelTest, SavedSoundSettingsAreAppliedAtConstruction)
{
    EXPECT_TRUE(model->soundEnabled());
    EXPECT_DOUBLE_EQ(model->voiceVolume(), 0.9);
    EXPECT_DOUBLE_EQ(model->backgroundVolume(), 0.3);
    EXPECT_FALSE(model->backgroundSound());
    EXPECT_TRUE(model->autoNight());
    EXPECT_FALSE(playback->muted);

    defaults->setString(QStringLiteral("soundEnabled"), QStringLiteral("no")); // not a Bool: ignored
    defaults->setDouble(QStringLiteral("voiceVolume"), 0.4);
    defaults->setBool(QStringLiteral("backgroundSound"), true);
    auto reread = makeModel();
    EXPECT_TRUE(reread->soundEnabled());
    EXPECT_DOUBLE_EQ(reread->voiceVolume(), 0.4);
    EXPECT_TRUE(reread->backgroundSound());
    reread->setSoundEnabled(false);
    EXPECT_TRUE(playback->muted);
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacAppModelTest, AWidgetTouchIsSyncedOnlyForACompanionTheModelKnows)
{
    ASSERT_FALSE(run(model->restore()).error);
    NativeCapabilities capabilities;
    capabilities.features.bond = true;
    const auto unknown = run(model->recordWidgetTouch(QStringLiteral("pet_unknown"), capabilities));
    EXPECT_FALSE(unknown.value.value()) << "kept for a later flush";
    const auto known = run(model->recordWidgetTouch(QStringLiteral("pet_mochi"), capabilities));
    EXPECT_TRUE(known.value.value());
    EXPECT_EQ(model->widgetDayMarks().done().size(), 1);
    EXPECT_TRUE(model->dayMarks().done().isEmpty()) << "the two mark stores are apart";

    ASSERT_FALSE(run(model->signOut(true)).error);
    EXPECT_TRUE(model->widgetDayMarks().done().isEmpty());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

class MacCatalogueTest : public MacAppModelTest {
protected:
    void SetUp() override
    {
        MacAppModelTest::SetUp();
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_FALSE(run(model->loadCatalog()).error);
        ASSERT_FALSE(model->catalog().isEmpty());
        service().clearRequests();
    }

    CatalogTemplate templateWithID(const QString& id) const
    {
        for (const CatalogTemplate& candidate : model->catalog()) {
            if (candidate.id == id)
                return candidate;
        }
        ADD_FAILURE() << "no template " << id.toStdString();
        return {};
    }
};

TEST_F(MacCatalogueTest, ACatalogueLoadIsAllOrNothing)
{
    EXPECT_FALSE(model->catalogBusy());
    const qsizetype before = model->catalog().size();
    service().route("GET", QStringLiteral("/api/companions"), localservice::Answer::json(503, "{}"));
    ASSERT_FALSE(run(model->loadCatalog()).error);
    EXPECT_EQ(model->catalog().size(), before);
    EXPECT_EQ(model->error(), std::optional<QString>(text("shell.this_room_cannot_open_right_now_try_again_later")));
    EXPECT_FALSE(model->catalogBusy());
}

TEST_F(MacCatalogueTest, AnAdoptionOpensTheNewCompanionAndABadNameSendsNothing)
{
    const CatalogTemplate tabby = templateWithID(QStringLiteral("tpl_tabby"));
    EXPECT_FALSE(run(model->adoptCompanion(tabby, QStringLiteral("   "), {})).value.value());
    EXPECT_FALSE(run(model->adoptCompanion(tabby, QStringLiteral("A name far too long"), {})).value.value());
    EXPECT_FALSE(run(model->adoptCompanion(templateWithID(QStringLiteral("tpl_shiba")), QStringLiteral("Again"), {}))
                     .value.value())
        << "a template already adopted";
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/companions"), "POST").isEmpty());

    const auto adopted = run(model->adoptCompanion(tabby, QStringLiteral("  Kumo "), {}));
    EXPECT_TRUE(adopted.value.value());
    EXPECT_EQ(bodyOf(requestsTo(QStringLiteral("/api/companions"), "POST").value(0)).value("name").toString(),
              QStringLiteral("Kumo"));
    EXPECT_EQ(model->selectedID(), std::optional<QString>(QStringLiteral("pet_kumo")));
    EXPECT_FALSE(model->catalogBusy());
}

TEST_F(MacCatalogueTest, ARefusedAdoptionShowsItsOwnFailure)
{
    service().route("POST", QStringLiteral("/api/companions"), localservice::Answer::json(503, "{}"));
    EXPECT_FALSE(run(model->adoptCompanion(templateWithID(QStringLiteral("tpl_tabby")), QStringLiteral("Kumo"), {}))
                     .value.value());
    EXPECT_EQ(model->error(), std::optional<QString>(text("shell.this_room_cannot_open_right_now_try_again_later")));
    EXPECT_FALSE(model->catalogBusy());
    EXPECT_FALSE(requestsTo(QStringLiteral("/api/companions"), "GET").isEmpty()) << "the limits follow the service";
}

TEST_F(MacCatalogueTest, SigningOutReleasesTheCatalogueFlagOfTheOldAccount)
{
    service().route("GET", QStringLiteral("/api/catalog"),
                    localservice::Answer::json(200, R"({"templates":[]})").after(std::chrono::milliseconds(300)));
    auto loading = start(model->loadCatalog());
    EXPECT_TRUE(model->catalogBusy());
    ASSERT_FALSE(run(model->signOut(true)).error);
    EXPECT_FALSE(model->catalogBusy());
    ASSERT_TRUE(spinUntil([&] { return loading->finished; }));
    EXPECT_FALSE(model->catalogBusy());
    EXPECT_TRUE(model->catalog().isEmpty()) << "the old account's answer is dropped";
}

TEST_F(MacCatalogueTest, DeletingTheOpenCompanionLeavesItAndReloadsTheList)
{
    service().route("GET", QStringLiteral("/api/companions"), localservice::Answer::json(200, companionList({})));
    ASSERT_FALSE(run(model->deleteCompanion(QStringLiteral("pet_mochi"))).error);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/companions/pet_mochi"), "DELETE").size(), 1);
    EXPECT_FALSE(model->selectedID());
    EXPECT_FALSE(model->detail());
    EXPECT_TRUE(model->companions().isEmpty());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacAppModelTest, SettingsAreWrittenEveryTimeAndTurningSoundOffStopsTheReply)
{
    QSignalSpy changed(model.get(), &MacAppModel::changed);
    model->setSoundEnabled(true);
    EXPECT_EQ(changed.count(), 0) << "an unchanged value notifies nobody";
    EXPECT_EQ(defaults->boolValue(QStringLiteral("soundEnabled")), std::optional<bool>(true)) << "but is written";
    const qint64 sends = model->sendEpoch();
    model->setSoundEnabled(false);
    EXPECT_TRUE(playback->muted);
    EXPECT_EQ(model->sendEpoch(), sends + 1) << "the reply being spoken stops";

    model->setVoiceVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(*defaults->doubleValue(QStringLiteral("voiceVolume")))) << "stored as given";
    changed.clear();
    model->setVoiceVolume(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changed.count(), 1) << "NaN never equals itself";
    model->setBackgroundVolume(0.5);
    model->setAutoNight(false);
    model->setBackgroundSound(true);
    auto reread = makeModel();
    EXPECT_DOUBLE_EQ(reread->backgroundVolume(), 0.5);
    EXPECT_FALSE(reread->autoNight());
    EXPECT_TRUE(reread->backgroundSound());
    EXPECT_FALSE(reread->soundEnabled());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacAppModelTest, RaisingARequestTwiceAnnouncesOnlyTheFirstChange)
{
    QSignalSpy changed(model.get(), &MacAppModel::changed);
    model->setCatalogRequest(true);
    model->setCatalogRequest(true);
    EXPECT_EQ(changed.count(), 1);
    model->setGoodnightRequest(std::nullopt);
    EXPECT_EQ(changed.count(), 1) << "absent to absent is no change";
    model->setGoodnightRequest(QStringLiteral("pet_mochi"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(MacAppModel::jsonStringArray({QStringLiteral("idle")}),
              JSONValue(JSONValue::Array{JSONValue(QStringLiteral("idle"))}));
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacAppModelTest, TheSelectedCompanionsKitDecidesItsKind)
{
    EXPECT_EQ(model->selectedCompanionName(), text("shell.my_companion"));
    EXPECT_FALSE(model->selectedCompanionIsMemorial());
    EXPECT_FALSE(model->selectedCompanionKit());
    ASSERT_FALSE(run(model->restore()).error);
    EXPECT_EQ(model->selectedCompanionName(), QStringLiteral("Mochi"));
    EXPECT_EQ(model->selectedCompanionKit(), std::optional<QString>(QStringLiteral("dog")));
    EXPECT_FALSE(model->selectedCompanionIsHumanOrMemorial());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacAppModelTest, AFirstMeetingRunsOnTheVisitAndAnUnfinishedOneIsNotSaved)
{
    ASSERT_FALSE(run(model->restore()).error);
    EXPECT_FALSE(run(model->meetingOperation(QStringLiteral("begin"))).value.value()) << "no visit, no meeting";

    model->setRoomVisit(
        NativeRoomVisit{QStringLiteral("visit_1"), QStringLiteral("2026-03-01T10:00:00Z"), std::nullopt, std::nullopt});
    const auto begun = run(model->meetingOperation(QStringLiteral("begin"), QStringLiteral("2026-03-01T10:00:01Z")));
    ASSERT_TRUE(begun.value && *begun.value);
    ASSERT_TRUE(model->meeting());
    EXPECT_TRUE(model->meeting()->active);
    EXPECT_EQ(model->meeting()->entryAt, QStringLiteral("2026-03-01T10:00:01Z"));
    EXPECT_EQ(model->meeting()->line, std::optional<QString>(QStringLiteral("lines.meeting.hello")));

    service().clearRequests();
    ASSERT_FALSE(run(model->recordFirstMeetingIfComplete()).error);
    EXPECT_TRUE(requestsTo(QStringLiteral("/state"), "PATCH").isEmpty()) << "not complete yet";
    EXPECT_FALSE(model->meetingRecorded());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacAppModelTest, TheForegroundRefreshAppliesCurrentAnswersAndNotesARequiredUpdate)
{
    ASSERT_FALSE(run(model->restore()).error);
    QByteArray capabilities =
        localservice::fixtureBytes(localservice::Fixtures::defaultFolder(), QStringLiteral("capabilities.json"));
    capabilities.replace("\"bond\": true", "\"bond\": false");
    service().route("GET", QStringLiteral("/api/native/v1/capabilities"),
                    localservice::Answer::json(200, capabilities));
    ASSERT_FALSE(run(model->refreshCapabilitiesInForeground()).error);
    EXPECT_FALSE(model->bondAvailable());

    capabilities.replace("\"min_client_build\": 1", "\"min_client_build\": 100000");
    service().route("GET", QStringLiteral("/api/native/v1/capabilities"),
                    localservice::Answer::json(200, capabilities));
    ASSERT_FALSE(run(model->refreshCapabilitiesInForeground()).error);
    EXPECT_TRUE(model->requiresUpdate());
    EXPECT_FALSE(linesStartingWith(QStringLiteral("foreground_capabilities_failed")).isEmpty());
}

} // namespace
} // namespace palvine::test
