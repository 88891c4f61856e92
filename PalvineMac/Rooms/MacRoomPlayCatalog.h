#pragma once

#include "PalvineKit/RoomScreen/NativeSpacePlay.h"
#include "PalvineKit/Rooms/NativePlaySheetEntry.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

namespace palvine {

class MacAppModel;
class MacWindowContext;

// What the companion can do in one window's room now, why play is blocked, and what a pick does.
// Built fresh whenever it is needed; it keeps no state between builds.
struct MacRoomPlayCatalog {
    // The hide-cards window setting ("palvine.mac.hideRoomCards") as a two-way binding.
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    QPointer<MacAppModel> model;
    QPointer<MacWindowContext> context;
    bool reduceMotion = false;
    QList<NativePlaySheetEntry> roomEntries;
    std::function<void(QString)> life;
    std::function<void()> photo;
    std::function<void()> conversation;
    std::function<void()> memories;
    std::function<void()> voiceCall;
    std::function<void()> settings;
    bool mainRoom = true;

    // The four room options, read from the model and the binding now; each run reads them again.
    static QList<NativePlaySheetEntry> roomOptions(MacAppModel& model, Binding hideCards);

    // The key of the first reason play cannot start now; none when it can.
    std::optional<QString> blockReasonKey() const;
    std::optional<QString> blockReason() const;
    // The companion is away on a trip.
    bool away() const;
    NativeSpacePlay spacePlay() const;

    // Runs a picked move by its identifier; an unknown identifier does nothing.
    void play(const QString& id) const;
    // Enters a room by its identifier; a room without a base scene does nothing.
    void enter(const QString& roomID) const;
};

} // namespace palvine
