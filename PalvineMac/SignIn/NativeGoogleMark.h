#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace palvine {

// The outside identity provider's mark at the leading edge of its sign-in button: four filled
// shapes in an 18-point frame, hidden from assistive technologies.
class NativeGoogleMark : public QWidget {
    Q_OBJECT
public:
    struct Layer {
        QString data;
        QColor color;
    };

    explicit NativeGoogleMark(QWidget* parent = nullptr);

    // The mark's layers in drawing order, the first at the bottom.
    static const QList<Layer>& layers();
    // Paints the layers fitted into `rect`.
    static void paint(QPainter& painter, const QRectF& rect);

    static constexpr int side = 18;

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace palvine
