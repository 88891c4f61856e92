#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace palvine {

class MacAppModel;
class MacWindowContext;

// Why the companion cannot play in a window's room right now: the key of one short text, or none.
struct MacRoomPlayBlock {
    // What the rule reads, gathered from the model, the window and its environment.
    struct Facts {
        bool mainRoom = true;
        bool away = false;
        bool reduceMotion = false;
        // The playback's owner and this window's identity as owner.
        std::optional<QUuid> owner;
        QUuid window;
        bool changingScene = false;
        bool welcomeVoiceBusy = false;
        bool preparing = false;
        bool sending = false;
        bool voiceConversation = false; // held by any window
        bool skillsPerforming = false;
        bool playbackActive = false;
    };

    // The first reason that holds, in the room's order.
    static std::optional<QString> reasonKey(const Facts& facts);
    // Away on a trip: by the playback's trip flags, else by the open companion's "trip" setting.
    static bool away(const MacAppModel& model);
    // The facts the application model and the window give. The welcome voice, the room skills and a
    // preparing notice come from features that fill them in where they exist.
    static Facts facts(const MacAppModel& model, const MacWindowContext& context, bool reduceMotion, bool mainRoom);
};

} // namespace palvine
