#pragma once

#include "PalvineKit/ViewKit/NativeReadingSurface.h"

#include <QVBoxLayout>
#include <QWidget>

namespace palvine {

// A widget on the shared reading surface; its layout is the caller's.
class NativeSurfaceView : public QWidget {
    Q_OBJECT
public:
    explicit NativeSurfaceView(NativeReadingSurface surface = {}, QWidget* parent = nullptr);
    const NativeReadingSurface& surface() const { return m_surface; }

    // Paints the surface's shadow onto `painter` of the parent, around this view's geometry.
    void paintShadow(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void attachShadow();

    NativeReadingSurface m_surface;
};

// A padded card on the reading surface (corner 20, elevated) for one block of a page: a column,
// leading-aligned, 16 apart, padded 16, as wide as its container.
class NativeUICard : public NativeSurfaceView {
    Q_OBJECT
public:
    explicit NativeUICard(QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_layout; }
    void addWidget(QWidget* widget) { m_layout->addWidget(widget); }

private:
    QVBoxLayout* m_layout;
};

} // namespace palvine
