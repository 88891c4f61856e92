#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace palvine::localservice {

namespace {

QList<RouteGroup> groups()
{
    // One group a line, so that adding a group never touches another's line.
    // clang-format off
    return {
        sessionRoutes(),
        mediaRoutes(),
        filesRoutes(),
        companionRoutes(),
        accountRoutes(),
        featuresRoutes(),
        inboxRoutes(),
        placesRoutes(),
        chatThreadRoutes(),
        accountRecordRoutes(),
        chatHistoryRoutes(),
        linesRoutes(),
        propsRoutes(),
        signInMethodsRoutes(),
        updatesRoutes(),
        sharedPhotosRoutes(),
    };
    // clang-format on
}

} // namespace

QByteArray fixtureBytes(const QString& folder, const QString& path)
{
    QFile file(QDir(folder).filePath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray waveFile(const QByteArray& pcm, quint32 sampleRate)
{
    QByteArray wave;
    const auto put32 = [&wave](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        wave.append(bytes, 4);
    };
    const auto put16 = [&wave](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        wave.append(bytes, 2);
    };
    wave.append("RIFF");
    put32(36 + quint32(pcm.size()));
    wave.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(sampleRate);
    put32(sampleRate * 2);
    put16(2);
    put16(16);
    wave.append("data");
    put32(quint32(pcm.size()));
    return wave + pcm;
}

QList<FixtureRoute> fixtureRoutes()
{
    QList<FixtureRoute> routes{
        {"GET", QStringLiteral("/api/native/v1/capabilities"), QStringLiteral("capabilities.json")},
        {"GET", QStringLiteral("/api/companions"), QStringLiteral("companions.json")},
        {"GET", QStringLiteral("/api/native/v1/companions/{id}"), QStringLiteral("companion-detail.json")},
        {"PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"), QStringLiteral("companion-state.json")},
    };
    for (const RouteGroup& group : groups())
        routes += group.fixtures;
    return routes;
}

void installComputedRoutes(LocalService& service, const QString& fixtureFolder)
{
    for (const RouteGroup& group : groups()) {
        if (group.installComputed)
            group.installComputed(service, fixtureFolder);
    }
}

} // namespace palvine::localservice
