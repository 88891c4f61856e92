#pragma once

#include "PalvineKit/RoomScreen/NativePlaySheetGroup.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace palvine {

class NativePlaySheet;

// What the companion can do in its room now, with the actions that start it: the value behind the
// play tray, the play popover and the play sheet.
struct NativeSpacePlay {
    struct Move {
        QString id;
        QString kind;
        QString title;
        QString icon;
        bool loaded = false;
        std::optional<QString> status;
        bool downloading = false;
        bool elsewhere = false;
        QString category;
        bool operator==(const Move&) const = default;

        // The title is the companion's label for the kind with the given label text.
        static Move make(const QString& id, const QString& labelText, const QString& icon, bool loaded,
                         std::optional<QString> status, std::optional<QString> kind, bool downloading, bool elsewhere,
                         const QString& category);
    };
    struct Room {
        QString id;
        QString title;
        bool here = false;
        bool operator==(const Room&) const = default;
    };

    QString name;
    QString subtitle;
    QList<Move> moves;
    QList<Room> rooms;
    bool roomsBusy = false;
    bool photos = false;
    std::function<void(QString)> play;
    std::function<void(QString)> enter;
    std::function<void(QString)> life;
    std::function<void()> photo;
    std::function<void()> conversation;
    std::function<void()> memories;
    std::function<void()> voiceCall;
    QList<NativePlaySheetEntry> roomEntries;
    QList<NativePlaySheetEntry> otherEntries;
    std::optional<QString> initialPage;
    bool away = false;

    // The moves as play-sheet entries, in move order.
    QList<NativePlaySheetEntry> stageEntries() const;
    // The rooms to walk to, the room's options and the other entries, as sheet groups.
    QList<NativePlaySheetGroup> groups() const;
    // The play sheet of this value.
    NativePlaySheet* sheet(QWidget* parent = nullptr) const;
};

} // namespace palvine
