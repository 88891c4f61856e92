#pragma once

#include <QLayout>
#include <QList>
#include <functional>

namespace palvine {

// Rows of equally wide columns: as many as fit the minimum width, up to a maximum; each row as tall
// as its tallest item.
class NativeRoomGrid : public QLayout {
    Q_OBJECT
public:
    struct Plan {
        double width = 0;
        int columns = 1;
        double columnWidth = 1;
        QList<double> rowHeights;
        double height = 0;
    };

    NativeRoomGrid(double minimum, int maximumColumns, double spacing, QWidget* parent = nullptr);
    ~NativeRoomGrid() override;

    // The plan for a width (none proposed: the minimum), given each item's height at a column width.
    static Plan plan(std::optional<double> width, qsizetype count,
                     const std::function<double(qsizetype, double)>& height, double minimum, int maximumColumns,
                     double spacing);
    // Where item `index` goes.
    static QRectF place(const Plan& plan, qsizetype index, const QPointF& origin, double spacing);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    Plan planFor(std::optional<double> width) const;

    double m_minimum;
    int m_maximumColumns;
    double m_spacing;
    QList<QLayoutItem*> m_items;
};

} // namespace palvine
