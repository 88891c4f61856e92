#pragma once

#include "PalvineKit/RoomScreen/NativeSpacePlay.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativeRoomActionBar;
class NativeText;

// The play tray under the room's stage: the companion's moves on a dark strip, the reason play is
// blocked, a more button that opens the play sheet and a close button.
class NativeMacPlayTray : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool compact = false;
        std::optional<QString> playingKind;
        bool performingSkill = false;
        std::optional<QString> busyReason;
        std::function<void()> close;
    };

    NativeMacPlayTray(NativeSpacePlay play, Options options, QWidget* parent = nullptr);

    // Together, stage and guide kinds open the tray rather than a page.
    static bool isStageKind(const QString& kind);

    void setPlay(NativeSpacePlay play, Options options);
    const NativeSpacePlay& play() const { return m_play; }
    NativeRoomActionBar* bar() const { return m_bar; }
    // Opens the play sheet over the window; the tray stays.
    void openSheet();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    NativeSpacePlay m_play;
    Options m_options;
    NativeText* m_title;
    NativeText* m_busy;
    NativeRoomActionBar* m_bar;
};

} // namespace palvine
