#pragma once

#include "PalvineKit/ViewKit/NativeButtonBody.h"

#include <QWidget>
#include <memory>

namespace palvine {

// The looks of the buttons over the room stage and in its composer. None has a hover look, and a
// press shows at once; the scale on press is left out under reduce motion.

// A glass capsule with a one-line text label (the stage's text buttons).
struct StageBarButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

// A 28-point glass circle with a white symbol (the companion window's controls).
struct StageCircleButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

// The round send button: the send colour while enabled, a faint white disc otherwise, in both schemes.
struct StageSendButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

// A borderless 26-point round icon button that shows a faint disc only while pressed.
struct ComposerIconButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

// Groups a row of glass buttons. This desktop has no shared glass rendering, so the row is the
// content itself, laid out exactly as without the group.
class NativeGlassGroup : public QWidget {
public:
    explicit NativeGlassGroup(QWidget* content, QWidget* parent = nullptr);
};

} // namespace palvine
