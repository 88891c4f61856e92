#pragma once

#include "PalvineMac/MainWindow/MacCompanionAvatar.h"

#include <QAbstractButton>

namespace palvine {

// One companion in the tray panel's switcher: a checkmark kept in place for every row (so names
// align), the small picture and the name.
class MenuBarCompanionRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minimumRowHeight = 28;
    static constexpr int inset = 8;

    MenuBarCompanionRow(MacCompanionAvatar avatar, bool selected, QWidget* parent = nullptr);

    bool selected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // A click chooses the companion; the row's checked state stays its selection.
    void nextCheckState() override {}

private:
    MacCompanionAvatar m_avatar;
    bool m_selected;
};

} // namespace palvine
