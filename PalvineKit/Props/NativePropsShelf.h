#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace palvine {

// The props page's pure rules: the shelves, the tiles made from the props record, the keepsake book's
// order and texts. The record is read leniently: what is missing or of another kind reads as empty.
namespace NativePropsShelf {

enum class Shelf { box, room, stored, book };
const QList<Shelf>& allShelves();
QString rawValue(Shelf shelf);

struct Tile {
    enum class Kind { place, standing, give, locked, unfilmed };
    QString id;
    QString prop;
    Kind kind = Kind::give;
    std::optional<QString> gift; // place: the stored gift, none for a received prop
    JSONValue item;              // standing: the room item
    bool locked() const { return kind == Kind::locked || kind == Kind::unfilmed; }
};

QList<Tile> tiles(const JSONValue& data, Shelf shelf, const QString& room);
// Some gift in "gifts" of this prop came from the user.
bool givenByUser(const JSONValue& data, const QString& prop);
// The first "box" entry of this prop, or null.
JSONValue boxEntry(const JSONValue& data, const QString& prop);
// The room chip's count: the items standing in the current room.
qsizetype roomCount(const JSONValue& data, const QString& room);
// The "propId" of every definition (a missing one as "").
QList<QString> definedProps(const JSONValue& data);
// The definition's picture reference of a prop: the first definition's "image", "" without one.
QString pictureReference(const JSONValue& data, const QString& prop);

// The book: gifts newest first (stable), months newest first.
JSONValue::Array bookGifts(const JSONValue& data);
QStringList bookMonths(const JSONValue::Array& sorted);
JSONValue::Array monthGifts(const JSONValue::Array& sorted, const QString& month);
// "March 2025" in the language of `locale`, in UTC; the key itself when it is no month.
QString monthTitle(const QString& month, const QString& locale);
QString keepsakeLine(const JSONValue& gift);
// Where a gift is now: a spot's name in the current room, another room, the shelf, or kept.
QString whereabouts(const JSONValue& data, const QString& room, const JSONValue& gift);
// The date and the line of a gift, joined by " · ", empty parts left out.
QString giftDetail(const JSONValue& gift, const QString& systemLocale);

// The level capsule's step of a locked box entry; none when it shows no capsule.
std::optional<qint64> levelStep(bool locked, const JSONValue& boxEntry);
// The whole part of a JSON number that fits a 64-bit integer; 0 for anything else.
qint64 count(const JSONValue& value);

} // namespace NativePropsShelf

} // namespace palvine
