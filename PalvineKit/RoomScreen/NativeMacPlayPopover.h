#pragma once

#include "PalvineKit/RoomScreen/NativeSpacePlay.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativePlaySheet;

// The play popover of the window's toolbar: the play sheet of a play value, where picking an entry
// hands it to `choose`, which decides whether it runs now or once the popover has gone.
class NativeMacPlayPopover : public QWidget {
    Q_OBJECT
public:
    NativeMacPlayPopover(const NativeSpacePlay& play, std::function<void(NativePlaySheetEntry)> choose,
                         std::function<void()> close, std::function<void()> didClose,
                         std::optional<QDate> date = std::nullopt, std::optional<QString> opening = std::nullopt,
                         QWidget* parent = nullptr);
    ~NativeMacPlayPopover() override;

    NativePlaySheet* sheet() const { return m_sheet; }
    QSize sizeHint() const override { return {390, 560}; }

private:
    NativePlaySheetEntry chosen(NativePlaySheetEntry entry);

    std::function<void(NativePlaySheetEntry)> m_choose;
    std::function<void()> m_close;
    std::function<void()> m_didClose;
    NativePlaySheet* m_sheet;
};

} // namespace palvine
