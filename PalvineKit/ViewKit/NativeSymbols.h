#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace palvine {

// The one table from the symbol names the views use to the bundled SVG icons, painted tinted. An unknown
// name paints nothing and logs once.
struct NativeSymbols {
    NativeSymbols() = delete;

    static bool contains(const QString& name);
    // Paints `name` in `color`, fitted and centred in `rect`.
    static void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color);
    // `name` in `color` as a square pixmap of `size` logical pixels at `scale` device pixels each.
    static QPixmap pixmap(const QString& name, double size, const QColor& color, double scale);
};

// A symbol drawn at a fixed size in a fixed frame; hidden from accessibility (decoration).
class NativeSymbolView : public QWidget {
    Q_OBJECT
public:
    NativeSymbolView(const QString& symbol, double symbolSize, QSizeF frame, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    void setColor(const QColor& color);
    void setSymbolSize(double size);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_symbolSize;
    QSizeF m_frame;
    QColor m_color;
};

} // namespace palvine
