#include "PalvineTransport/Transport/Endpoints/UploadEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

#include <QRegularExpression>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using localservice::RecordedRequest;
using namespace std::chrono_literals;

namespace {

QByteArray boundaryOf(const RecordedRequest& request)
{
    const QByteArray type = request.header("Content-Type").value_or(QByteArray());
    const QByteArray prefix = "multipart/form-data; boundary=";
    return type.startsWith(prefix) ? type.mid(prefix.size()) : QByteArray();
}

} // namespace

using Uploads = ClientFixture;

TEST_F(Uploads, EachUploadSendsItsPathFileAndFieldsInOrder)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<JSONValue>(PalvineClient&, QByteArray)> call;
        QByteArray path;
        QByteArray fields; // the text parts as "name=value;" in the order sent
        QByteArray fileName;
        QByteArray type;
    };
    const QList<Case> cases{
        {"wardrobe", [](PalvineClient& c, QByteArray b) { return c.uploads().uploadWardrobeReference("p_1:x-2", b); },
         "/api/native/v1/companions/p_1:x-2/life/wardrobe-reference", "", "outfit.jpg", "image/jpeg"},
        {"life photo", [](PalvineClient& c, QByteArray b) { return c.uploads().uploadLifePhoto("pet-1", b); },
         "/api/native/v1/companions/pet-1/life/upload", "", "photo.jpg", "image/jpeg"},
        {"life image", [](PalvineClient& c, QByteArray b) { return c.uploads().uploadLifeImage("pet-1", b); },
         "/api/native/v1/companions/pet-1/life/upload", "purpose=image;", "photo.png", "image/png"},
        {"avatar", [](PalvineClient& c, QByteArray b) { return c.uploads().uploadAvatar(b); },
         "/api/native/v1/account/upload", "", "avatar.jpg", "image/jpeg"},
        {"owner photo", [](PalvineClient& c, QByteArray b) { return c.uploads().uploadOwnerPhoto(b); },
         "/api/owner-photos", "consent_version=self-v1;kind=likeness;self_confirmed=true;", "reference.png",
         "image/png"},
        {"creation reference",
         [](PalvineClient& c, QByteArray b) { return c.uploads().uploadCreationReference("pet-1", b); },
         "/api/companions/pet-1/creation-refs", "affirmed=true;consent_version=v1;purpose=scene;subject_id=self;",
         "reference.png", "image/png"},
    };
    const QByteArray picture("\x89PNG\r\n--\0\xff", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        const auto outcome = run(c.call(*client, picture));
        ASSERT_FALSE(outcome.error) << describe(outcome.error);
        ASSERT_EQ(service().requests().size(), 1);
        const RecordedRequest sent = service().requests().first();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer token-1"));
        const QByteArray boundary = boundaryOf(sent);
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("\\APalvine-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\z"))
                        .match(QString::fromLatin1(boundary))
                        .hasMatch())
            << boundary.constData();

        QByteArray expected;
        for (const QByteArray& field : c.fields.split(';')) {
            if (field.isEmpty())
                continue;
            const QList<QByteArray> pair = field.split('=');
            expected += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + pair[0] + "\"\r\n\r\n" +
                        pair[1] + "\r\n";
        }
        expected += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + c.fileName +
                    "\"\r\nContent-Type: " + c.type + "\r\n\r\n" + picture + "\r\n--" + boundary + "--\r\n";
        EXPECT_EQ(sent.body, expected);
        // The service read the parts back and answered 201 with them; object keys stay as sent.
        EXPECT_EQ((*outcome.value)["file"]["name"], JSONValue(QString::fromLatin1(c.fileName)));
        EXPECT_EQ((*outcome.value)["file"]["bytes"], JSONValue(double(picture.size())));
    }
}

TEST_F(Uploads, FieldsGoInNameOrderAndEveryUploadHasItsOwnBoundary)
{
    const QMap<QString, QString> fields{{"b", "2"}, {"A", ""}, {"_x", "3"}};
    const auto first =
        run(client->uploads().multipart("api/owner-photos", QByteArray(), "empty.png", "image/png", fields));
    ASSERT_FALSE(first.error) << describe(first.error);
    EXPECT_EQ((*first.value)["parts"], JSONValue::decode(R"(["A","_x","b","file"])"));
    EXPECT_EQ((*first.value)["fields"]["A"], JSONValue(QString()));
    const auto second =
        run(client->uploads().multipart("api/owner-photos", QByteArray(), "empty.png", "audio/mp4", {}));
    ASSERT_FALSE(second.error) << describe(second.error);
    ASSERT_EQ(service().requests().size(), 2);
    EXPECT_NE(boundaryOf(service().requests()[0]), boundaryOf(service().requests()[1]));
    EXPECT_TRUE(service().requests()[1].body.startsWith("--" + boundaryOf(service().requests()[1]) +
                                                        "\r\n"
                                                        "Content-Disposition: form-data; name=\"file\""));
}

TEST_F(Uploads, RefusedInputsFailBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<JSONValue>(PalvineClient&)> call;
        PalvineError::Kind kind;
    };
    const QByteArray tooLarge(31'457'281, 'x');
    const QString longID(129, u'a');
    const QList<Case> cases{
        {"file over 30 MiB", [&](PalvineClient& c) { return c.uploads().uploadAvatar(tooLarge); },
         PalvineError::Kind::oversizedStream},
        {"quote in file name",
         [](PalvineClient& c) { return c.uploads().multipart("api/x", "a", "a\".png", "image/png", {}); },
         PalvineError::Kind::oversizedStream},
        {"line feed in file name",
         [](PalvineClient& c) { return c.uploads().multipart("api/x", "a", "a\n.png", "image/png", {}); },
         PalvineError::Kind::oversizedStream},
        {"digit in field name",
         [](PalvineClient& c) { return c.uploads().multipart("api/x", "a", "a.png", "image/png", {{"field1", "v"}}); },
         PalvineError::Kind::invalidResponse},
        {"hyphen in field name",
         [](PalvineClient& c) { return c.uploads().multipart("api/x", "a", "a.png", "image/png", {{"a-b", "v"}}); },
         PalvineError::Kind::invalidResponse},
        {"near MIME spelling",
         [](PalvineClient& c) { return c.uploads().multipart("api/x", "a", "a.jpg", "image/jpg", {}); },
         PalvineError::Kind::invalidResponse},
        {"upper-case MIME type",
         [](PalvineClient& c) { return c.uploads().multipart("api/x", "a", "a.png", "IMAGE/PNG", {}); },
         PalvineError::Kind::invalidResponse},
        {"empty identifier", [](PalvineClient& c) { return c.uploads().uploadLifePhoto("", "a"); },
         PalvineError::Kind::invalidResponse},
        {"slash in identifier", [](PalvineClient& c) { return c.uploads().uploadWardrobeReference("a/b", "a"); },
         PalvineError::Kind::invalidResponse},
        {"dot in identifier", [](PalvineClient& c) { return c.uploads().uploadLifePhoto("a.b", "a"); },
         PalvineError::Kind::invalidResponse},
        {"non-ASCII identifier",
         [](PalvineClient& c) { return c.uploads().uploadLifePhoto(QStringLiteral("pé"), "a"); },
         PalvineError::Kind::invalidResponse},
        {"129 characters for the photo wall",
         [&](PalvineClient& c) { return c.uploads().uploadLifeImage(longID, "a"); },
         PalvineError::Kind::invalidResponse},
        {"path leaving the service",
         [](PalvineClient& c) { return c.uploads().multipart("api/../x", "a", "a.png", "image/png", {}); },
         PalvineError::Kind::invalidResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(run(c.call(*client)).error), c.kind);
    }
    EXPECT_TRUE(service().requests().isEmpty());

    // Without an identifier length limit, the same 129 characters go out.
    EXPECT_FALSE(run(client->uploads().uploadLifePhoto(longID, "a")).error);
}

TEST_F(Uploads, TheLargestFileIsSentWhole)
{
    const auto outcome = run(client->uploads().uploadAvatar(QByteArray(31'457'280, 'j')));
    ASSERT_FALSE(outcome.error) << describe(outcome.error);
    EXPECT_EQ((*outcome.value)["file"]["bytes"], JSONValue(31'457'280.0));
}

TEST_F(Uploads, RefusalsCarryTheBodyTextAndASignOutDropsTheReply)
{
    service().route("POST", "/api/native/v1/account/upload", Answer::bytes(413, "too \xff big", "text/plain"));
    const auto refused = palvineError(run(client->uploads().uploadAvatar("a")).error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), PalvineError::Kind::server);
    EXPECT_EQ(refused->status(), 413);
    EXPECT_EQ(refused->body(), QStringLiteral("too \uFFFD big"));

    service().route("POST", "/api/native/v1/account/upload", Answer::json(201, "{}").after(300ms));
    auto pending = start(client->uploads().uploadAvatar("a"));
    ASSERT_TRUE(service().waitForRequests(2));
    setToken(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return pending->finished; }));
    EXPECT_TRUE(pending->errorAs<CancellationError>()) << describe(pending->error);

    setToken(QStringLiteral("token-1"));
    service().route("POST", "/api/native/v1/account/upload", Answer::bytes(200, "", "application/json"));
    const auto empty = run(client->uploads().uploadAvatar("a"));
    EXPECT_TRUE(empty.error);
    EXPECT_FALSE(empty.value);
}

using OwnerPhotosAndCreations = ClientFixture;

TEST_F(OwnerPhotosAndCreations, JSONCallsReachTheirRoutes)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<JSONValue>(PalvineClient&)> call;
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QByteArray body;
    };
    const QList<Case> cases{
        {"owner photos", [](PalvineClient& c) { return c.uploads().ownerPhotos(); }, "GET", "/api/owner-photos", "",
         ""},
        {"check again", [](PalvineClient& c) { return c.uploads().retryOwnerPhoto("self:42"); }, "POST",
         "/api/owner-photos/self:42", "", ""},
        {"creations", [](PalvineClient& c) { return c.uploads().creations("pet-1"); }, "GET",
         "/api/companions/pet-1/creations", "", ""},
        {"create",
         [](PalvineClient& c) {
             return c.uploads().createCreation("pet-1", JSONValue::decode(R"({"scene_id":"park"})"));
         },
         "POST", "/api/companions/pet-1/creations", "", R"({"scene_id":"park"})"},
        {"creation", [](PalvineClient& c) { return c.uploads().creation("pet-1", "cr_1"); }, "GET",
         "/api/companions/pet-1/creations/cr_1", "", ""},
        {"keep", [](PalvineClient& c) { return c.uploads().keepCreation("pet-1", "cr_1"); }, "POST",
         "/api/companions/pet-1/creations/cr_1/keep", "", ""},
        {"shorts", [](PalvineClient& c) { return c.uploads().shortsRequest("pet-1", "", "GET"); }, "GET",
         "/api/companions/pet-1/shorts", "", ""},
        {"shorts plan",
         [](PalvineClient& c) {
             return c.uploads().shortsRequest("pet-1", "/plans/plan-1", "GET", {}, {{"b", "2"}, {"a", "1"}});
         },
         "GET", "/api/companions/pet-1/shorts/plans/plan-1", "a=1&b=2", ""},
        {"shorts post",
         [](PalvineClient& c) {
             return c.uploads().shortsRequest("pet-1", "/plans", "POST", JSONValue::decode(R"({"k":1})"));
         },
         "POST", "/api/companions/pet-1/shorts/plans", "", R"({"k":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        const auto outcome = run(c.call(*client));
        ASSERT_FALSE(outcome.error) << describe(outcome.error);
        ASSERT_EQ(service().requests().size(), 1);
        const RecordedRequest sent = service().requests().first();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(outcome.value->kind(), JSONValue::Kind::object);
    }
}

TEST_F(OwnerPhotosAndCreations, DeletionsSucceedOnNoContent)
{
    EXPECT_FALSE(run(client->uploads().deleteOwnerPhoto("op_1")).error);
    EXPECT_FALSE(run(client->uploads().deleteCreation("pet-1", "cr_1")).error);
    EXPECT_FALSE(run(client->uploads().deleteCreationReference("pet-1", "ref-1")).error);
    ASSERT_EQ(service().requests().size(), 3);
    EXPECT_EQ(service().requests()[0].method, "DELETE");
    EXPECT_EQ(service().requests()[0].path, "/api/owner-photos/op_1");
    EXPECT_EQ(service().requests()[2].path, "/api/companions/pet-1/creation-refs/ref-1");
}

TEST_F(OwnerPhotosAndCreations, RefusedIdentifiersAndSubpathsSendNothing)
{
    const QString longID(129, u'a');
    const QList<std::function<QCoro::Task<JSONValue>()>> calls{
        [&] { return client->uploads().retryOwnerPhoto("a/b"); },
        [&] { return client->uploads().retryOwnerPhoto("a b"); },
        [&] { return client->uploads().retryOwnerPhoto(longID); },
        [&] { return client->uploads().creation("bad.id", "cr_1"); },
        [&] { return client->uploads().creation("pet-1", "bad.id"); },
        [&] { return client->uploads().shortsRequest("pet-1", "plans", "GET"); },
        [&] { return client->uploads().shortsRequest("pet-1", "/plans/", "GET"); },
        [&] { return client->uploads().shortsRequest("pet-1", "/a/b/c", "GET"); },
        [&] { return client->uploads().shortsRequest("pet-1", "/plans/p:1", "GET"); },
    };
    for (qsizetype i = 0; i < calls.size(); ++i)
        EXPECT_EQ(kindOf(run(calls[i]()).error), PalvineError::Kind::invalidResponse) << "case " << i;
    EXPECT_EQ(kindOf(run(client->uploads().deleteOwnerPhoto(longID)).error), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(kindOf(run(client->uploads().deleteCreationReference("pet-1", "r/1")).error),
              PalvineError::Kind::invalidResponse);
    EXPECT_TRUE(service().requests().isEmpty());
}
