#pragma once

#include "PalvineTransport/Transport/NetworkSession.h"
#include "Platform/Async/CancellationToken.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace palvine {

// Fetches the short films of the camera games and workouts from the service's own origin and keeps
// each one as a file in a private folder of this loader for the loader's life. Only film addresses
// of a fixed shape are fetched, the answer is checked strictly and never followed elsewhere.
class NativeGameFilmLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maximumBytes = 16 * 1024 * 1024;

    // Without a session the loader makes its own, trusting the given certificates beside the system's.
    explicit NativeGameFilmLoader(QPointer<NetworkSession> session = {}, QList<QSslCertificate> trusted = {},
                                  QObject* parent = nullptr);
    // Deletes the folder with every film in it.
    ~NativeGameFilmLoader() override;

    const QString& directory() const { return m_directory; }

    // The local file of the film. PalvineError::invalidResponse for an address that is not a film of
    // `origin` (before any request), a redirected answer, another media type or an empty or oversized
    // body; PalvineError::server for a status other than 200; URLError for transport failures.
    QCoro::Task<QString> file(QUrl address, QUrl origin, CancellationToken token = {});

    static bool isAllowed(const QUrl& address, const QUrl& origin);

private:
    QPointer<NetworkSession> m_session;
    QString m_directory;
    QHash<QUrl, QString> m_files;
};

} // namespace palvine
