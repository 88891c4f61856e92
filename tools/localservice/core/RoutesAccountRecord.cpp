#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace palvine::localservice {

namespace {

// The account record the account pages read and change: the fixture's profile, kept per service.
class AccountRecord : public QObject {
public:
    AccountRecord(QJsonObject profile, QObject* parent) : QObject(parent), m_profile(std::move(profile))
    {
        setObjectName(QStringLiteral("accountRecord"));
        m_profile.insert(QStringLiteral("has_avatar"), !m_profile.value("image").toString().isEmpty());
    }

    QJsonObject record() const { return {{"profile", m_profile}}; }
    QJsonObject profileAnswer() const { return {{"profile", m_profile}}; }
    QJsonObject& profile() { return m_profile; }
    QJsonObject& updates() { return m_updates; }
    QJsonArray& links() { return m_links; }

private:
    QJsonObject m_profile;
    QJsonObject m_updates{{"subscribed", false}, {"planNotices", true}};
    QJsonArray m_links{
        QJsonObject{{"slug", "mochi-a1"},
                    {"pet_name", "Mochi"},
                    {"published_at", "2026-11-20T09:30:00Z"},
                    {"url", "https://palvine.example/s/mochi-a1"}},
        QJsonObject{
            {"slug", "biscuit_b2"}, {"pet_name", "Biscuit"}, {"published_at", "2026-12-01"}, {"url", "http://x"}},
    };
};

Answer refusal(int status, const char* code)
{
    return Answer::json(status, QJsonValue(QJsonObject{{"code", code}}));
}

void installAccountRecord(LocalService& service, const QString& fixtureFolder)
{
    QFile file(QDir(fixtureFolder).filePath(QStringLiteral("session/account.json")));
    QJsonObject profile;
    if (file.open(QIODevice::ReadOnly))
        profile = QJsonDocument::fromJson(file.readAll()).object();
    const QPointer<AccountRecord> account = new AccountRecord(profile, &service);

    service.route("GET", QStringLiteral("/api/native/v1/account"), [account](const RecordedRequest&) {
        return account ? Answer::json(200, QJsonValue(account->record())) : refusal(500, "GONE");
    });

    // A name of 1 to 80 UTF-16 units that is not only spaces, or an image address (null removes it).
    service.route("PATCH", QStringLiteral("/api/native/v1/account"), [account](const RecordedRequest& request) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        if (!account || !document.isObject())
            return refusal(400, "INVALID_REQUEST");
        const QJsonObject body = document.object();
        if (body.contains("name")) {
            const QString name = body.value("name").toString();
            if (!body.value("name").isString() || name.trimmed().isEmpty() || name.size() > 80)
                return refusal(400, "INVALID_NAME");
            account->profile().insert(QStringLiteral("name"), name);
        }
        if (body.contains("image")) {
            const QJsonValue image = body.value("image");
            if (!image.isNull() && !image.isString())
                return refusal(400, "INVALID_IMAGE");
            account->profile().insert(QStringLiteral("image"), image);
            account->profile().insert(QStringLiteral("has_avatar"), image.isString());
        }
        return Answer::json(200, QJsonValue(account->profileAnswer()));
    });

    // The update e-mail choices; a change names its source.
    service.route("GET", QStringLiteral("/api/updates/email"), [account](const RecordedRequest&) {
        return account ? Answer::json(200, QJsonValue(account->updates())) : refusal(500, "GONE");
    });
    service.route("PATCH", QStringLiteral("/api/updates/email"), [account](const RecordedRequest& request) {
        const QJsonDocument document = QJsonDocument::fromJson(request.body);
        if (!account || !document.isObject())
            return refusal(400, "INVALID_REQUEST");
        const QJsonObject body = document.object();
        if (body.value("subscribed").isBool() && body.value("source").toString() == QLatin1String("settings"))
            account->updates().insert(QStringLiteral("subscribed"), body.value("subscribed"));
        else if (body.value("planNotices").isBool() && body.size() == 1)
            account->updates().insert(QStringLiteral("planNotices"), body.value("planNotices"));
        else
            return refusal(400, "INVALID_REQUEST");
        return Answer::json(200, QJsonValue(account->updates()));
    });

    service.route("GET", QStringLiteral("/api/shares/mine"), [account](const RecordedRequest&) {
        return account ? Answer::json(200, QJsonValue(QJsonObject{{"links", account->links()}})) : refusal(500, "GONE");
    });
    service.route("DELETE", QStringLiteral("/api/shares/{id}"), [account](const RecordedRequest& request) {
        if (!account)
            return refusal(500, "GONE");
        const QString slug = request.pathParameters.value(QStringLiteral("id"));
        // Revoking a link that is not (or no longer) listed still succeeds, as the service does.
        QJsonArray& links = account->links();
        for (qsizetype index = 0; index < links.size(); ++index) {
            if (links.at(index).toObject().value("slug").toString() == slug) {
                links.removeAt(index);
                break;
            }
        }
        return Answer::noContent();
    });

    service.route("POST", QStringLiteral("/api/auth/delete-user"), [](const RecordedRequest& request) {
        if (!QJsonDocument::fromJson(request.body).isObject())
            return refusal(400, "INVALID_REQUEST");
        return Answer::json(200, R"({"success":true})");
    });
}

} // namespace

RouteGroup accountRecordRoutes()
{
    return {{{"GET", QStringLiteral("/api/native/v1/account/invite"), QStringLiteral("account/invite.json")}},
            &installAccountRecord};
}

} // namespace palvine::localservice
