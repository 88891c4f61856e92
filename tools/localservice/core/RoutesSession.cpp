#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/SessionAccounts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace palvine::localservice {

namespace {

void installSession(LocalService& service, const QString& fixtureFolder)
{
    QFile file(QDir(fixtureFolder).filePath(QStringLiteral("session/account.json")));
    QJsonObject account;
    if (file.open(QIODevice::ReadOnly))
        account = QJsonDocument::fromJson(file.readAll()).object();
    auto* accounts = new SessionAccounts(account, service);
    accounts->install(service);
}

} // namespace

RouteGroup sessionRoutes()
{
    return {{}, &installSession};
}

} // namespace palvine::localservice
