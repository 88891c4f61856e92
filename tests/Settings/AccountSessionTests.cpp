#include "PalvineKit/Settings/NativeAccountIdentity.h"
#include "PalvineKit/Settings/NativeAccountSession.h"
#include "PalvineKit/Settings/NativeUpdatesEmailSession.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine {
namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

TEST(AccountIdentity, GeneratedNamesAreNeitherShownNorOffered)
{
    const struct {
        const char* name;
        const char* email;
        const char* shown; // nullptr: the placeholder
        const char* editable;
    } cases[] = {
        {"  Ada Park \n", "x9x9x9x9x9@example.com", "Ada Park", "Ada Park"},
        {"ada12345x", "ada.park@example.com", "ada.park", ""},
        {"ada1234", "x@example.com", "ada1234", "ada1234"},
        {"DEADBEEF", "", nullptr, ""},
        {"deadbeef", "@example.com", nullptr, ""},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", "ada@example.com", "ada", ""},
        {"R2 D2 unit 7", "", "R2 D2 unit 7", "R2 D2 unit 7"},
        {"", "ada.park@example.com", "ada.park", ""},
        {"user_8f3a9c2d1", "a1b2c3d4e5@example.com", nullptr, ""},
        {"", "", nullptr, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const NativeAccountIdentity identity(QString::fromUtf8(entry.name), QString::fromUtf8(entry.email),
                                             QStringLiteral("en"));
        EXPECT_EQ(identity.needsName, entry.shown == nullptr);
        EXPECT_EQ(identity.displayName, entry.shown ? QString::fromUtf8(entry.shown) : text("r3.me"));
        EXPECT_EQ(identity.editableName, QString::fromUtf8(entry.editable));
    }
}

TEST(AccountIdentity, InitialsComeFromTwoWordsInLatinLetters)
{
    const struct {
        const char* text;
        bool single;
        const char* initials;
    } cases[] = {
        {"ada park", false, "AP"},    {"ada-park", false, "AP"}, {"ada.park_lee", false, "AP"},
        {"ada", false, "A"},          {"", false, ""},           {"Émile Zola", false, "EZ"},
        {"Иван Петров", false, "IP"}, {"ada park", true, "A"},   {"", true, ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(NativeAccountIdentity::initials(QString::fromUtf8(entry.text), entry.single),
                  QString::fromUtf8(entry.initials));
    }
}

// The account operations against the local service, signed in as its fixture account.
class AccountSessionTest : public test::CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        session = std::make_unique<NativeAccountSession>(client.get());
    }
    void TearDown() override
    {
        session.reset();
        CompanionFixture::TearDown();
    }
    std::unique_ptr<NativeAccountSession> session;
};

TEST_F(AccountSessionTest, LoadingFillsTheNameUnlessTheUserTypedOne)
{
    session->setName(QStringLiteral("typed before"));
    EXPECT_FALSE(session->hasChanges()) << "nothing to compare before the first load";
    run(session->load());
    EXPECT_EQ(session->profileText(QStringLiteral("email")), QStringLiteral("ada@example.com"));
    EXPECT_EQ(session->name(), QStringLiteral("Ada Park")) << "no pending edit: the loaded name fills the field";
    EXPECT_FALSE(session->hasChanges());

    session->setName(QStringLiteral("Ada P."));
    EXPECT_TRUE(session->hasChanges());
    run(session->load());
    EXPECT_EQ(session->name(), QStringLiteral("Ada P.")) << "an unsaved edit stays";
    EXPECT_FALSE(session->error());
}

TEST_F(AccountSessionTest, NamesAreSavedAsTypedWithinEightyUnits)
{
    run(session->load());
    const int before = int(requestsTo(QStringLiteral("/api/native/v1/account"), "PATCH").size());
    for (const QString& refused : {QStringLiteral("   "), QString(81, QLatin1Char('a'))}) {
        session->setName(refused);
        run(session->saveName());
        EXPECT_EQ(requestsTo(QStringLiteral("/api/native/v1/account"), "PATCH").size(), before);
        EXPECT_FALSE(session->error());
    }
    session->setName(QStringLiteral("  Ada Lovelace "));
    run(session->saveName());
    const auto patches = requestsTo(QStringLiteral("/api/native/v1/account"), "PATCH");
    ASSERT_EQ(patches.size(), before + 1);
    EXPECT_EQ(test::bodyOf(patches.last()).value("name").toString(), QStringLiteral("  Ada Lovelace "));
    EXPECT_EQ(session->identity().displayName, QStringLiteral("Ada Lovelace"));
    EXPECT_FALSE(session->hasChanges());

    session->setName(QString(80, QLatin1Char('b')));
    run(session->saveName());
    EXPECT_EQ(requestsTo(QStringLiteral("/api/native/v1/account"), "PATCH").size(), before + 2);
}

TEST_F(AccountSessionTest, AnUploadWithoutAnAddressFailsAndNeverRemovesThePicture)
{
    run(session->load());
    run(session->setAvatar(QByteArray("jpeg bytes")));
    EXPECT_FALSE(session->error());
    EXPECT_TRUE(session->value()[QStringLiteral("profile")][QStringLiteral("has_avatar")].boolean());

    service().route("POST", QStringLiteral("/api/native/v1/account/upload"),
                    localservice::Answer::json(200, R"({"data":{}})"));
    const auto patches = requestsTo(QStringLiteral("/api/native/v1/account"), "PATCH").size();
    run(session->setAvatar(QByteArray("jpeg bytes")));
    EXPECT_EQ(session->error(), text("account.form.upload_failed"));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/native/v1/account"), "PATCH").size(), patches);
    EXPECT_TRUE(session->value()[QStringLiteral("profile")][QStringLiteral("has_avatar")].boolean());

    run(session->setAvatar(std::nullopt));
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(session->value()[QStringLiteral("profile")][QStringLiteral("has_avatar")].boolean());
}

TEST_F(AccountSessionTest, DeletionNeedsTheExactWordAndShowsTheServicesReason)
{
    session->setDeletionWord(text("account.delete.confirm_word").toLower() + QStringLiteral("x"));
    EXPECT_FALSE(run(session->deleteAccount()).value.value_or(true));
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/auth/delete-user")).isEmpty());

    const struct {
        int status;
        const char* body;
        const char* key;
    } refusals[] = {
        {409, R"({"code":"SESSION_EXPIRED"})", "account.delete.errors.session_expired"},
        {409, R"({"code":"royalties_pending"})", "account.delete.errors.royalties_pending"},
        {500, "not json", "account.delete.errors.failed"},
    };
    session->setDeletionWord(QStringLiteral(" \n") + text("account.delete.confirm_word") + QStringLiteral(" "));
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.body);
        service().route("POST", QStringLiteral("/api/auth/delete-user"),
                        localservice::Answer::json(refusal.status, QByteArray(refusal.body)));
        EXPECT_FALSE(run(session->deleteAccount()).value.value_or(true));
        EXPECT_EQ(session->error(), text(refusal.key));
        EXPECT_FALSE(session->busy());
    }
    service().route("POST", QStringLiteral("/api/auth/delete-user"),
                    localservice::Answer::json(200, R"({"success":true})"));
    run(session->load());
    EXPECT_TRUE(run(session->deleteAccount()).value.value_or(false));
    EXPECT_TRUE(session->value().isNull()) << "a deleted account leaves nothing behind";
    EXPECT_TRUE(session->deletionWord().isEmpty());
}

TEST_F(AccountSessionTest, AResetDropsWhatALateAnswerBrings)
{
    service().route("GET", QStringLiteral("/api/native/v1/account/export"),
                    localservice::Answer::json(200, R"({"export":true})").after(std::chrono::milliseconds(150)));
    auto exporting = start(session->exportData());
    EXPECT_TRUE(session->busy());
    session->reset();
    EXPECT_FALSE(session->busy());
    ASSERT_TRUE(test::spinUntil([&] { return exporting->finished; }));
    EXPECT_FALSE(session->exported()) << "bytes of an older epoch are dropped";
    EXPECT_FALSE(session->busy());

    run(session->exportData());
    ASSERT_TRUE(session->exported());
    EXPECT_EQ(QJsonDocument::fromJson(*session->exported())["export"].toBool(), true);
}

TEST_F(AccountSessionTest, UpdateEmailsChangeOnlyWhenTheServiceConfirms)
{
    NativeUpdatesEmailSession updates(client.get());
    run(updates.sync(std::nullopt, false));
    EXPECT_EQ(updates.subscribed(), false);
    EXPECT_EQ(updates.planNotices(), true);

    run(updates.sync(true, false));
    const auto patches = requestsTo(QStringLiteral("/api/updates/email"), "PATCH");
    ASSERT_EQ(patches.size(), 1);
    EXPECT_EQ(test::bodyOf(patches[0]), (QJsonObject{{"subscribed", true}, {"source", "settings"}}));
    EXPECT_TRUE(patches[0].query.isEmpty());
    EXPECT_EQ(updates.subscribed(), true);

    run(updates.sync(false, true));
    EXPECT_EQ(test::bodyOf(requestsTo(QStringLiteral("/api/updates/email"), "PATCH").last()),
              (QJsonObject{{"planNotices", false}}));
    EXPECT_EQ(updates.planNotices(), false);

    const struct {
        std::optional<bool> value;
        const char* answer;
        const char* key;
    } failures[] = {
        {std::nullopt, R"({"subscribed":"true"})", "ui.accountLoadFailed"},
        {std::nullopt, R"({"planNotices":true})", "ui.accountLoadFailed"},
        {false, R"({"subscribed":null})", "ui.accountActionFailed"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.answer);
        service().route(failure.value ? "PATCH" : "GET", QStringLiteral("/api/updates/email"),
                        localservice::Answer::json(200, QByteArray(failure.answer)));
        run(updates.sync(failure.value, false));
        EXPECT_EQ(updates.error(), text(failure.key));
        EXPECT_EQ(updates.subscribed(), true) << "a failure keeps the confirmed value";
        EXPECT_FALSE(updates.busy());
    }

    // Two calls at once send one request.
    service().route("GET", QStringLiteral("/api/updates/email"),
                    localservice::Answer::json(200, R"({"subscribed":false})").after(std::chrono::milliseconds(100)));
    const auto before = requestsTo(QStringLiteral("/api/updates/email"), "GET").size();
    auto first = start(updates.sync(std::nullopt, false));
    run(updates.sync(std::nullopt, false));
    ASSERT_TRUE(test::spinUntil([&] { return first->finished; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/updates/email"), "GET").size(), before + 1);
    EXPECT_FALSE(updates.error()) << "a new run clears the last failure";
    EXPECT_EQ(updates.subscribed(), false);
}

} // namespace
} // namespace palvine
