#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QSizeF>
#include <QWidget>
#include <optional>

class QPainter;

namespace palvine {

// A drawn scene (a framed window, an easel, a plant) with an optional caption chip, clipped to
// 20-point corners; it takes whatever size it is given.
class NativeIllustratedPlate : public QWidget {
    Q_OBJECT
public:
    explicit NativeIllustratedPlate(std::optional<QString> caption = std::nullopt, QWidget* parent = nullptr);
    static void drawScene(QPainter& painter, QSizeF size, ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_chip = nullptr;
};

// A polaroid print: a 4:5 picture window (the photo once developed, else a grain placeholder) over
// a caption, on white paper with a hairline border, at most 360 wide.
class NativePolaroidPlate : public QWidget {
    Q_OBJECT
public:
    NativePolaroidPlate(bool developed, const QString& caption, QWidget* photo = nullptr, QWidget* parent = nullptr);
    static void drawGrain(QPainter& painter, QSizeF size, ColorScheme scheme);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }

    static constexpr double maximumWidth = 360;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF paperRect() const;
    QRectF windowRect() const;

    bool m_developed;
    QWidget* m_photo;
    class NativeText* m_caption;
};

} // namespace palvine
