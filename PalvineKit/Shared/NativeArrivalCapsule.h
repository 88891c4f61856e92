#pragma once

#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include <QColor>
#include <QWidget>

namespace palvine {

class NativeText;

// The look of the arrival capsule.
struct NativeArrivalCapsuleStyle {
    QColor dot = NativeCreationStyle::arrivalDot();
    QColor fill = NativeCreationStyle::arrivalFill();
    double solidOpacity = 0.96;
    double translucentOpacity = 0.46;
    double borderOpacity = 0.18;
    double contrastBorderOpacity = 0.6;
    double dotSize = 6;
    double spacing = 6;
    double textPoints = 12;
    double horizontalPadding = 12;
    double verticalPadding = 7;
    double maximumCorner = 20;
};

// The dark, translucent pill with a coloured dot and the arrival line that lies over the companion's
// stage while it arrives in a room. Opaque when transparency is reduced; a stronger edge at increased
// contrast.
class NativeArrivalCapsule : public QWidget {
    Q_OBJECT
public:
    explicit NativeArrivalCapsule(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // The corner radius for a capsule of this height: a full pill up to 40 points.
    double corner() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NativeArrivalCapsuleStyle m_style;
    NativeText* m_text;
};

} // namespace palvine
