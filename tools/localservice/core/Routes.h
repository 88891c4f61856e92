#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace palvine::localservice {

class LocalService;

// A route answered with a file of the fixture folder.
struct FixtureRoute {
    QByteArray method;
    QString path; // exact, or with "{name}" segments
    QString file; // relative to the fixture folder
    int status = 200;
};

// The bytes of a file below the fixture folder; empty when it cannot be read.
QByteArray fixtureBytes(const QString& folder, const QString& path);

// 16-bit little-endian mono PCM at `sampleRate` as a WAV file.
QByteArray waveFile(const QByteArray& pcm, quint32 sampleRate);

struct Answer;
struct RecordedRequest;

// A media body answered as a content host does: a strong "ETag", and "Range" requests answered with
// 206 and "Content-Range" (416 when unsatisfiable), unless an "If-Range" names another tag.
Answer rangedMedia(const RecordedRequest& request, const QByteArray& body, const QByteArray& contentType);

// The service's routes: add an endpoint here, with its fixture file in the fixture folder.
QList<FixtureRoute> fixtureRoutes();

// Routes whose answers are computed from the request rather than read from a file.
void installComputedRoutes(LocalService& service, const QString& fixtureFolder);

// The stock companion filmed: its detail carries a pack of one scene whose small clips the service
// serves, so a room plays an idle loop. The program installs it; a test asks for it.
void installFilmPack(LocalService& service, const QString& fixtureFolder);

// The routes of each area, one file each (RoutesSession.cpp, RoutesMedia.cpp, ...), joined above.
struct RouteGroup {
    QList<FixtureRoute> fixtures;
    // Installs the area's computed routes; may be empty.
    void (*installComputed)(LocalService& service, const QString& fixtureFolder) = nullptr;
};
RouteGroup sessionRoutes();
RouteGroup mediaRoutes();
RouteGroup filesRoutes();
RouteGroup companionRoutes();
RouteGroup accountRoutes();
RouteGroup featuresRoutes();
RouteGroup inboxRoutes();
RouteGroup placesRoutes();
RouteGroup chatThreadRoutes();
RouteGroup accountRecordRoutes();
RouteGroup chatHistoryRoutes();
RouteGroup linesRoutes();
RouteGroup propsRoutes();
RouteGroup signInMethodsRoutes();
RouteGroup updatesRoutes();
RouteGroup sharedPhotosRoutes();

} // namespace palvine::localservice
