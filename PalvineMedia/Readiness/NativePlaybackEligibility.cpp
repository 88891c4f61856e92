#include "PalvineMedia/Readiness/NativePlaybackEligibility.h"

namespace palvine {

namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

const QSet<QString>& neverNative()
{
    static const QSet<QString> kinds{latin("get_down"), latin("get_up"),     latin("floor_rest"),
                                     latin("to_lying"), latin("from_lying"), latin("lying_rest"),
                                     latin("stand_up"), latin("sit_back"),   latin("standing_rest")};
    return kinds;
}

} // namespace

bool NativePlaybackEligibility::isEligible(const ClientClip& clip)
{
    static const QSet<QString> interrupts{latin("now"), latin("cut_points"), latin("play_through")};
    return !neverNative().contains(clip.kind) && !clip.kind.startsWith(latin("anchor_")) &&
           clip.status == latin("ready") && clip.url && (!clip.posture || *clip.posture == latin("hub")) &&
           !clip.transition && !clip.reachMs && (!clip.interrupt || interrupts.contains(*clip.interrupt));
}

QSet<QString> NativePlaybackEligibility::interactionKinds(const QList<JSONValue>& interactions)
{
    QSet<QString> kinds;
    for (const JSONValue& interaction : interactions) {
        if (interaction.kind() != JSONValue::Kind::object || interaction.object().isEmpty() ||
            interaction["kind"].kind() != JSONValue::Kind::string)
            continue;
        const QString kind = interaction["kind"].string();
        if (!interaction["contact"].isNull()) {
            for (const char* suffix : {"_offer", "_held", "_return"})
                kinds.insert(kind + latin(suffix));
        }
        if (!interaction["sequence"].isNull()) {
            for (const char* suffix : {"_lead_in", "_core", "_lead_out"})
                kinds.insert(kind + latin(suffix));
        }
        const JSONValue continuity = interaction["continuity"];
        if (continuity.kind() == JSONValue::Kind::object && !continuity.object().isEmpty() &&
            continuity["station"].kind() == JSONValue::Kind::string)
            kinds.insert(kind);
    }
    return kinds;
}

bool NativePlaybackEligibility::isReplyClipKind(const QString& kind)
{
    static const QSet<QString> refused{latin("exit_scene"), latin("enter_scene"), latin("look_in"),
                                       latin("look_out"),   latin("speak_loop"),  latin("sing_loop")};
    return !refused.contains(kind);
}

} // namespace palvine
