#pragma once

#include <QScrollArea>
#include <QVBoxLayout>

namespace palvine {

// Holds one column widget at most `maximumWidth` wide, centred, top-aligned; its height follows the
// column's height for that width.
class NativeCenteredColumn : public QWidget {
    Q_OBJECT
public:
    NativeCenteredColumn(QWidget* column, double maximumWidth, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeColumn();
    QWidget* m_column;
    double m_maximumWidth;
};

// The scrolling page of the native screens: one column of readable width (at most 760) on the
// page canvas, margins chosen by width; buttons inside default to the tertiary style, tint warm red.
class NativeUIPage : public QScrollArea {
    Q_OBJECT
public:
    explicit NativeUIPage(double compactInset = 16, bool compactDesktop = false, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    void addSection(QWidget* section) { m_column->addWidget(section); }
    // The margins in use now (horizontal, vertical) and the column's width.
    QMarginsF pageMargins() const;

    static constexpr double maximumColumnWidth = 760;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutColumn();

    double m_compactInset;
    bool m_compactDesktop;
    QWidget* m_content;
    QWidget* m_columnHost;
    QVBoxLayout* m_column;
};

} // namespace palvine
