#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>

namespace palvine {

// The deep link that opens one notebook note: "palvine://notes/" followed by the note's identifier.
class NativeNoteRoute {
public:
    // A route for a plain identifier (1 to 256 of A-Z, a-z, 0-9, "_", ":", "-"); absent for any other.
    static std::optional<NativeNoteRoute> fromId(const QString& id);
    // The route of a note link; absent for any other address.
    static std::optional<NativeNoteRoute> fromURL(const QUrl& url);

    const QString& id() const { return m_id; }
    QUrl url() const;

    friend bool operator==(const NativeNoteRoute&, const NativeNoteRoute&) = default;

private:
    explicit NativeNoteRoute(QString id) : m_id(std::move(id)) {}

    QString m_id;
};

inline size_t qHash(const NativeNoteRoute& route, size_t seed = 0)
{
    return ::qHash(route.id(), seed);
}

} // namespace palvine
