#pragma once

#include "PalvineModels/JSONValue.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include <QCoro/QCoroTask>

namespace palvine {

class LifeRuntime;

// One titled section of the room library.
struct NativeRoomLibrarySection {
    QString id; // "preparing", "recommended", "default" or the life script's own
    QString name;
    QStringList ids;
    bool operator==(const NativeRoomLibrarySection&) const = default;
};

// A tile's title and picture reference ("" when the script gives none).
struct NativeRoomLibraryTile {
    QString name;
    QString thumb;
    bool operator==(const NativeRoomLibraryTile&) const = default;
};
using NativeRoomLibraryTiles = QHash<QString, NativeRoomLibraryTile>;

// Fixed library data used in place of the life script's answer.
struct NativeRoomLibraryFixture {
    QList<NativeRoomLibrarySection> sections;
    NativeRoomLibraryTiles tiles;
    QSet<QString> featured;
};

// What one library load gives the contents.
struct NativeRoomLibrary {
    QList<NativeRoomLibrarySection> sections;
    NativeRoomLibraryTiles tiles;
    QSet<QString> featured; // identifiers of the script's "recommended" sections
};

// One section object of the life script's answer.
NativeRoomLibrarySection librarySection(const JSONValue& object);

// The built-in rooms with their names in the current language.
JSONValue builtInRoomNames();

// The life script's library for these identifiers; throws what the host throws.
QCoro::Task<NativeRoomLibrary> loadRoomLibrary(QStringList ids, std::optional<QString> persona, JSONValue list,
                                               QStringList lived, LifeRuntime* runtime);

// The sections to show: "preparing" first, then "recommended" (with every place on offer left over),
// then the script's other sections; every identifier in at most one section.
QList<NativeRoomLibrarySection> roomLibrarySections(const QList<NativeRoomLibrarySection>& sections,
                                                    const QStringList& ids, const JSONValue& list,
                                                    const QStringList& lived);

// Section positions reported while scrolling: later values replace earlier ones per section.
void reduceSectionPositions(QMap<QString, double>& value, const QMap<QString, double>& next);

} // namespace palvine
