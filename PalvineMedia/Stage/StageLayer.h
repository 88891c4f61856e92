#pragma once

#include "Platform/Async/Clock.h"

#include <QImage>

#include <optional>

namespace palvine {

class SlotPlayer;

// An explicit opacity animation of a layer, timed on the playback clock; linear.
struct OpacityAnimation {
    double from = 0;
    double to = 1;
    Clock::Duration start{};
    Clock::Duration length{};
};

// One layer of the stage: a slot's video or a still scene picture, with its model opacity and at
// most one running opacity animation. The stage paints the animation's value while it runs.
struct StageLayer {
    double opacity = 0;
    std::optional<OpacityAnimation> animation;
    QImage contents;
    SlotPlayer* player = nullptr;

    double presentedOpacity(Clock::Duration now) const
    {
        if (!animation || animation->length <= Clock::Duration::zero() || now >= animation->start + animation->length)
            return opacity;
        if (now <= animation->start)
            return animation->from;
        const double progress = double((now - animation->start).count()) / double(animation->length.count());
        return animation->from + (animation->to - animation->from) * progress;
    }

    bool isAnimating(Clock::Duration now) const { return animation && now < animation->start + animation->length; }
};

} // namespace palvine
