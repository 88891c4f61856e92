#pragma once

#include "PalvineKit/Places/NativePlaceBadgeKind.h"

#include <QWidget>

namespace palvine {

// The capsule label over a place's photo that tells the place's state.
class NativePlaceBadge : public QWidget {
    Q_OBJECT
public:
    explicit NativePlaceBadge(NativePlaceBadgeKind kind, QWidget* parent = nullptr);

    const NativePlaceBadgeKind& kind() const { return m_kind; }
    QColor textColor() const;
    QColor backgroundColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QString symbol() const;

    NativePlaceBadgeKind m_kind;
};

} // namespace palvine
