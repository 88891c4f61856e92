#include "PalvineKit/Props/NativePropsShelf.h"

#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace palvine::NativePropsShelf {

namespace {

QString text(const JSONValue& value, const char* key)
{
    return value[key].string();
}

} // namespace

const QList<Shelf>& allShelves()
{
    static const QList<Shelf> shelves{Shelf::box, Shelf::room, Shelf::stored, Shelf::book};
    return shelves;
}

QString rawValue(Shelf shelf)
{
    switch (shelf) {
    case Shelf::box:
        return QStringLiteral("box");
    case Shelf::room:
        return QStringLiteral("room");
    case Shelf::stored:
        return QStringLiteral("stored");
    case Shelf::book:
        return QStringLiteral("book");
    }
    return {};
}

QList<Tile> tiles(const JSONValue& data, Shelf shelf, const QString& room)
{
    QList<Tile> result;
    switch (shelf) {
    case Shelf::box:
        for (const JSONValue& entry : data["box"].array()) {
            Tile tile;
            tile.prop = text(entry, "propId");
            tile.id = QStringLiteral("box.") + tile.prop;
            if (entry["lockedStyle"].boolean())
                tile.kind = Tile::Kind::unfilmed;
            else if (entry["unlocked"].boolean())
                tile.kind = Tile::Kind::give;
            else
                tile.kind = Tile::Kind::locked;
            result.append(tile);
        }
        for (const JSONValue& received : data["received"].array()) {
            Tile tile;
            tile.prop = received.string();
            tile.id = QStringLiteral("received.") + tile.prop;
            tile.kind = Tile::Kind::place;
            result.append(tile);
        }
        break;
    case Shelf::room:
        for (const JSONValue& item : data["roomItems"][room].array()) {
            Tile tile;
            tile.prop = text(item, "propId");
            tile.id = QStringLiteral("room.") + tile.prop + text(item, "giftId");
            tile.kind = Tile::Kind::standing;
            tile.item = item;
            result.append(tile);
        }
        break;
    case Shelf::stored:
        for (const JSONValue& entry : data["stored"].array()) {
            Tile tile;
            tile.prop = text(entry, "propId");
            tile.id = QStringLiteral("stored.") + text(entry, "giftId");
            tile.kind = Tile::Kind::place;
            tile.gift = text(entry, "giftId");
            result.append(tile);
        }
        break;
    case Shelf::book:
        break;
    }
    return result;
}

bool givenByUser(const JSONValue& data, const QString& prop)
{
    const JSONValue::Array gifts = data["gifts"].array();
    return std::any_of(gifts.cbegin(), gifts.cend(), [&](const JSONValue& gift) {
        return text(gift, "propId") == prop && text(gift, "from") == QLatin1String("owner");
    });
}

JSONValue boxEntry(const JSONValue& data, const QString& prop)
{
    for (const JSONValue& entry : data["box"].array())
        if (text(entry, "propId") == prop)
            return entry;
    return {};
}

qsizetype roomCount(const JSONValue& data, const QString& room)
{
    return data["roomItems"][room].array().size();
}

QList<QString> definedProps(const JSONValue& data)
{
    QList<QString> props;
    for (const JSONValue& def : data["defs"].array())
        props.append(text(def, "propId"));
    return props;
}

QString pictureReference(const JSONValue& data, const QString& prop)
{
    for (const JSONValue& def : data["defs"].array())
        if (text(def, "propId") == prop)
            return text(def, "image");
    return {};
}

JSONValue::Array bookGifts(const JSONValue& data)
{
    JSONValue::Array gifts = data["gifts"].array();
    std::stable_sort(gifts.begin(), gifts.end(),
                     [](const JSONValue& a, const JSONValue& b) { return text(b, "at") < text(a, "at"); });
    return gifts;
}

QStringList bookMonths(const JSONValue::Array& sorted)
{
    QStringList months;
    for (const JSONValue& gift : sorted) {
        const QString month = text(gift, "at").left(7);
        if (!months.contains(month))
            months.append(month);
    }
    std::sort(months.begin(), months.end(), std::greater<>());
    return months;
}

JSONValue::Array monthGifts(const JSONValue::Array& sorted, const QString& month)
{
    JSONValue::Array gifts;
    for (const JSONValue& gift : sorted)
        if (text(gift, "at").startsWith(month))
            gifts.append(gift);
    return gifts;
}

QString monthTitle(const QString& month, const QString& locale)
{
    const QDateTime start = QDateTime::fromString(month + QStringLiteral("-01T00:00:00Z"), Qt::ISODate);
    if (!start.isValid() || month.size() != 7)
        return month;
    const QLocale language(locale);
    return language.toString(start.toTimeZone(QTimeZone::utc()).date(),
                             language.language() == QLocale::Chinese || language.language() == QLocale::Japanese
                                 ? QStringLiteral("yyyy年M月")
                             : language.language() == QLocale::Korean ? QStringLiteral("yyyy년 M월")
                                                                      : QStringLiteral("MMMM yyyy"));
}

QString keepsakeLine(const JSONValue& gift)
{
    const QString line = text(gift, "line");
    if (!line.isEmpty())
        return line;
    return gift["keepsake"]["text"].string();
}

QString whereabouts(const JSONValue& data, const QString& room, const JSONValue& gift)
{
    const JSONValue id = gift["id"];
    const JSONValue::Object rooms = data["roomItems"].object();
    // The service's own member order is not kept by the JSON object; the current room is looked at
    // first so that a gift standing here names its spot.
    QStringList order = rooms.keys();
    if (order.removeOne(room))
        order.prepend(room);
    for (const QString& roomID : order) {
        for (const JSONValue& item : rooms.value(roomID).array()) {
            if (!(item["giftId"] == id) || id.isNull())
                continue;
            if (roomID != room)
                return macLocalized(QStringLiteral("mac.gifts.inRoom"));
            return NativeCopy::text(QStringLiteral("b2.spot_") + text(item, "spot"), NativeCopy::locale());
        }
    }
    if (text(gift, "propId").isEmpty())
        return macLocalized(QStringLiteral("mac.gifts.kept"));
    return macLocalized(QStringLiteral("mac.gifts.shelf.stored"));
}

QString giftDetail(const JSONValue& gift, const QString& systemLocale)
{
    QStringList parts{NativeDate::text(text(gift, "at"), systemLocale), keepsakeLine(gift)};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

qint64 count(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::number)
        return 0;
    const double number = std::trunc(value.number());
    if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
        return 0;
    return qint64(number);
}

std::optional<qint64> levelStep(bool locked, const JSONValue& boxEntry)
{
    if (!locked || boxEntry.isNull() || boxEntry["unlockStep"].isNull())
        return std::nullopt;
    const JSONValue step = boxEntry["unlockStep"];
    if (step.kind() == JSONValue::Kind::number && !std::isfinite(step.number()))
        return std::nullopt;
    return count(step);
}

} // namespace palvine::NativePropsShelf
