#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace palvine {

// One playing sound of the cue player or the room ambience.
class CuePlayback {
public:
    virtual ~CuePlayback() = default;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
    // -1 loops without end, 0 plays once.
    virtual int numberOfLoops() const = 0;
    virtual void setNumberOfLoops(int loops) = 0;
    virtual bool isPlaying() const = 0;
    virtual bool play() = 0;
    virtual void setVolume(float volume, double fadeSeconds) = 0;
    virtual void stop() = 0;
};

// Makes a player from sound bytes; throws when they cannot be played.
using CuePlaybackFactory = std::function<std::unique_ptr<CuePlayback>(const QByteArray&)>;

// Sound bytes are kept or played only when not empty and at most 16 MiB.
inline bool isAcceptedSound(const QByteArray& bytes)
{
    return !bytes.isEmpty() && bytes.size() <= 16 * 1024 * 1024;
}

} // namespace palvine
