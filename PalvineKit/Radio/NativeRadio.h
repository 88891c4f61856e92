#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace palvine {

// The companion's side of the radio: whose songs and room it plays, for which account. Channels and
// their playback read it from here.
class NativeRadio : public QObject {
    Q_OBJECT
public:
    struct Song {
        QString id;
        QString title;
        QString url;
        bool operator==(const Song&) const = default;
    };
    struct Companion {
        QString name;
        QString roomName;
        std::optional<QString> ambience;
        QList<Song> songs;
        bool memorial = false;
        bool operator==(const Companion&) const = default;
    };

    using QObject::QObject;

    // The "songs" of a songs answer that can be played: complete, with an address, in the answer's order.
    static QList<Song> songs(const JSONValue& answer);

    // Forgets the previous companion: its data, the chosen song and the chosen channel.
    void resetCompanion();
    // Another account's radio starts afresh; the same account changes nothing.
    void setAccount(std::optional<QString> account);
    void setCompanion(QString name, QString roomName, std::optional<QString> ambience, QList<Song> songs,
                      bool memorial);

    const std::optional<QString>& account() const { return m_account; }
    const std::optional<Companion>& companion() const { return m_companion; }
    // The song the person picked, by its place in the companion's songs.
    const std::optional<int>& selectedSong() const { return m_selectedSong; }
    void selectSong(std::optional<int> index);

signals:
    void changed();

private:
    std::optional<QString> m_account;
    std::optional<Companion> m_companion;
    std::optional<int> m_selectedSong;
};

} // namespace palvine
