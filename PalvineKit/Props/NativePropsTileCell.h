#pragma once

#include <QAbstractButton>

#include <optional>

namespace palvine {

// One tile of a props shelf: the prop's picture in a rounded frame (peach and a warm red border when
// chosen, dimmed when locked), its corner badge and level capsule, its name and status line.
class NativePropsTileCell : public QAbstractButton {
    Q_OBJECT
public:
    enum class Badge { none, lock, given };

    struct Look {
        QString name;
        QString status;
        bool locked = false;
        bool selected = false;
        Badge badge = Badge::none;
        std::optional<QString> level; // the capsule's text
    };

    // Takes `picture` as its child and frames it.
    NativePropsTileCell(const Look& look, QWidget* picture, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double frameSide = 72;
    static constexpr double corner = 18;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF frameRect() const;

    Look m_look;
    QWidget* m_picture;
    QWidget* m_overlay;
};

// The badge over a tile's frame (lock or check mark) and the level capsule, painted on top of it.
void paintTileBadge(class QPainter& painter, const QRectF& frame, NativePropsTileCell::Badge badge, bool dark);

} // namespace palvine
