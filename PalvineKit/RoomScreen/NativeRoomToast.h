#pragma once

#include <QWidget>

namespace palvine {

// The floating frame of room-surface notices: its content padded 12 on the raised reading surface,
// never wider than 480 and as tall as the content needs at its width.
class NativeRoomToast : public QWidget {
    Q_OBJECT
public:
    static constexpr double widthLimit = 480;
    // Kept free around the surface for its elevation shadow (left, right and below).
    static constexpr double shadowMargin = 14;

    explicit NativeRoomToast(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // The surface's rectangle inside the frame.
    QRectF surfaceRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
};

} // namespace palvine
