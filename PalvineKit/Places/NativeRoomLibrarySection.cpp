#include "PalvineKit/Places/NativeRoomLibrarySection.h"

#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"

namespace palvine {

namespace {

const QString kRecommended = QStringLiteral("recommended");
const QString kLifeMethod = QStringLiteral("c2");

QString localText(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

JSONValue libraryPayload(const QStringList& ids, const std::optional<QString>& persona)
{
    JSONValue::Array array;
    for (const QString& id : ids)
        array << JSONValue(id);
    JSONValue::Object payload;
    payload.insert(QStringLiteral("op"), JSONValue(QStringLiteral("library")));
    payload.insert(QStringLiteral("ids"), JSONValue(array));
    payload.insert(QStringLiteral("persona"), persona ? JSONValue(*persona) : JSONValue());
    payload.insert(QStringLiteral("locale"), JSONValue(NativeCopy::locale()));
    payload.insert(QStringLiteral("names"), builtInRoomNames());
    payload.insert(QStringLiteral("fallback"), JSONValue(localText("shell.custom_room")));
    return JSONValue(payload);
}

NativeRoomLibrary readLibrary(const JSONValue& answer, const QStringList& ids, const JSONValue& list,
                              const QStringList& lived)
{
    NativeRoomLibrary library;
    QList<NativeRoomLibrarySection> read;
    for (const JSONValue& object : answer["sections"].array())
        read << librarySection(object);
    for (const JSONValue& tile : answer["tiles"].array())
        library.tiles.insert(jsonText(tile, "id"), {jsonText(tile, "name"), jsonText(tile, "thumb")});
    for (const NativeRoomLibrarySection& section : std::as_const(read))
        if (section.id == kRecommended)
            for (const QString& id : section.ids)
                library.featured.insert(id);
    library.sections = roomLibrarySections(read, ids, list, lived);
    return library;
}

} // namespace

NativeRoomLibrarySection librarySection(const JSONValue& object)
{
    NativeRoomLibrarySection section;
    section.id = jsonText(object, "id");
    if (section.id == kRecommended)
        section.name = localText("places.for_them");
    else if (section.id == QLatin1String("default"))
        section.name = localText("places.defaults");
    else
        section.name = jsonText(object, "name");
    for (const JSONValue& id : object["ids"].array())
        section.ids << id.string();
    return section;
}

JSONValue builtInRoomNames()
{
    JSONValue::Object names;
    for (const QString& id : builtInRoomIDs())
        names.insert(id, JSONValue(NativeCopy::text(QStringLiteral("scene.names.") + id, NativeCopy::locale())));
    return JSONValue(names);
}

QCoro::Task<NativeRoomLibrary> loadRoomLibrary(QStringList ids, std::optional<QString> persona, JSONValue list,
                                               QStringList lived, LifeRuntime* runtime)
{
    const JSONValue payload = libraryPayload(ids, persona);
    const JSONValue answer = co_await runtime->call(kLifeMethod, payload);
    NativeRoomLibrary library = readLibrary(answer, ids, list, lived);
    co_return library;
}

QList<NativeRoomLibrarySection> roomLibrarySections(const QList<NativeRoomLibrarySection>& sections,
                                                    const QStringList& ids, const JSONValue& list,
                                                    const QStringList& lived)
{
    const QSet<QString> given(ids.begin(), ids.end());
    QSet<QString> placed;
    auto state = [&](const QString& id) { return roomTileState(id, list, lived, QString()); };

    QStringList preparing;
    for (const QString& id : ids) {
        if (state(id).preparing() && !placed.contains(id)) {
            placed.insert(id);
            preparing << id;
        }
    }

    QList<NativeRoomLibrarySection> ordered;
    for (const NativeRoomLibrarySection& section : sections)
        if (section.id == kRecommended)
            ordered << section;
    for (const NativeRoomLibrarySection& section : sections)
        if (section.id != kRecommended)
            ordered << section;

    QList<NativeRoomLibrarySection> kept;
    for (const NativeRoomLibrarySection& section : std::as_const(ordered)) {
        QStringList shown;
        for (const QString& id : section.ids) {
            if (!given.contains(id) || placed.contains(id))
                continue;
            if (section.id == kRecommended && state(id).kind != NativeRoomTileState::Kind::offer)
                continue;
            placed.insert(id);
            shown << id;
        }
        if (!shown.isEmpty())
            kept << NativeRoomLibrarySection{section.id, section.name, shown};
    }

    QStringList rest;
    for (const QString& id : ids) {
        if (state(id).kind == NativeRoomTileState::Kind::offer && !placed.contains(id)) {
            placed.insert(id);
            rest << id;
        }
    }
    if (!rest.isEmpty()) {
        if (!kept.isEmpty() && kept.first().id == kRecommended)
            kept.first().ids << rest;
        else
            kept.prepend({kRecommended, localText("places.for_them"), rest});
    }
    if (!preparing.isEmpty())
        kept.prepend({QStringLiteral("preparing"), localText("places.preparing"), preparing});
    return kept;
}

void reduceSectionPositions(QMap<QString, double>& value, const QMap<QString, double>& next)
{
    for (auto it = next.begin(); it != next.end(); ++it)
        value.insert(it.key(), it.value());
}

} // namespace palvine
