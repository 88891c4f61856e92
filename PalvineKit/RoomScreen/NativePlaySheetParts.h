#pragma once

#include "PalvineKit/RoomScreen/NativePlaySheetGroup.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace palvine {

class NativeButton;
class NativeText;

// The sizes the play sheet's entry views take: compact below 350 points of sheet width, unless the
// type size is an accessibility size (then details and the regular sizes always show).
struct NativePlaySheetMetrics {
    double viewportWidth = 390;
    bool accessibility = false;

    bool compact() const { return viewportWidth < 350 && !accessibility; }
    double tilePadding() const { return compact() ? 10 : 12; }
    double rowVerticalPadding() const { return compact() ? 6 : 8; }
    double rowMinimumHeight() const { return compact() ? 44 : 52; }
    double rowArt() const { return compact() ? 32 : 36; }
};

using NativePlaySheetActivate = std::function<void(const NativePlaySheetEntry&)>;

// An entry as a card-coloured tile: its art beside (single top pick) or above its title and detail.
class NativePlaySheetTile : public QAbstractButton {
    Q_OBJECT
public:
    NativePlaySheetTile(const NativePlaySheetEntry& entry, const NativePlaySheetMetrics& metrics, bool horizontal,
                        NativePlaySheetActivate activate, QWidget* parent = nullptr);
    bool horizontal() const { return m_horizontal; }
    NativeText* detailText() const { return m_detail; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_horizontal;
    NativeText* m_detail = nullptr;
};

// Entries as tiles, two to a grid row (one at accessibility sizes or for a single entry); a short
// last row spans every column.
class NativePlaySheetTileGrid : public QWidget {
    Q_OBJECT
public:
    NativePlaySheetTileGrid(const QList<NativePlaySheetEntry>& entries, const NativePlaySheetMetrics& metrics,
                            bool horizontalTiles, NativePlaySheetActivate activate, QWidget* parent = nullptr);
    int columns() const { return m_columns; }
    QGridLayout* grid() const { return m_grid; }

private:
    int m_columns;
    QGridLayout* m_grid;
};

// An entry as a row: art, title and detail, and its trailing mark; dimmed when disabled.
class NativePlaySheetRow : public QAbstractButton {
    Q_OBJECT
public:
    NativePlaySheetRow(const NativePlaySheetEntry& entry, const NativePlaySheetMetrics& metrics,
                       NativePlaySheetActivate activate, QWidget* parent = nullptr);
    // The read-out value of a state mark ("on"/"off" texts); empty for other marks.
    QString accessibleValue() const { return m_value; }
    // The count shown before the chevron, when any.
    NativeText* countText() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QString m_value;
    NativeText* m_count = nullptr;
};

// Rows on the elevated reading surface, divided by hairlines indented past the art.
class NativePlaySheetRowsCard : public QWidget {
    Q_OBJECT
public:
    NativePlaySheetRowsCard(const QList<NativePlaySheetEntry>& entries, const NativePlaySheetMetrics& metrics,
                            NativePlaySheetActivate activate, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A stage move as a chip; dimmed when disabled.
NativeButton* nativePlaySheetMoveChip(const NativePlaySheetEntry& entry, NativePlaySheetActivate activate,
                                      QWidget* parent);

// A section's small heading.
NativeText* nativePlaySheetSectionHeader(const QString& title, QWidget* parent);

} // namespace palvine
