#include "PalvineKit/Radio/NativeRadio.h"

namespace palvine {

namespace {

QString textOf(const JSONValue& object, const char* key)
{
    const JSONValue value = object[QString::fromLatin1(key)];
    return value.kind() == JSONValue::Kind::string ? value.string() : QString();
}

} // namespace

QList<NativeRadio::Song> NativeRadio::songs(const JSONValue& answer)
{
    QList<Song> found;
    const JSONValue list = answer[QStringLiteral("songs")];
    if (list.kind() != JSONValue::Kind::array)
        return found;
    for (const JSONValue& item : list.array()) {
        const QString url = textOf(item, "url");
        if (textOf(item, "status") != QLatin1String("complete") || url.isEmpty())
            continue;
        found.append(Song{textOf(item, "id"), textOf(item, "title"), url});
    }
    return found;
}

void NativeRadio::resetCompanion()
{
    m_companion.reset();
    m_selectedSong.reset();
    emit changed();
}

void NativeRadio::setAccount(std::optional<QString> account)
{
    if (account == m_account)
        return;
    m_account = std::move(account);
    resetCompanion();
}

void NativeRadio::setCompanion(QString name, QString roomName, std::optional<QString> ambience, QList<Song> songs,
                               bool memorial)
{
    Companion companion{std::move(name), std::move(roomName), std::move(ambience), std::move(songs), memorial};
    if (m_companion == companion)
        return;
    if (m_selectedSong && (!m_companion || m_companion->songs != companion.songs))
        m_selectedSong.reset();
    m_companion = std::move(companion);
    emit changed();
}

void NativeRadio::selectSong(std::optional<int> index)
{
    if (index && (!m_companion || *index < 0 || *index >= m_companion->songs.size()))
        return;
    if (index == m_selectedSong)
        return;
    m_selectedSong = index;
    emit changed();
}

} // namespace palvine
