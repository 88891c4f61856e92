#pragma once

#include <QLayout>
#include <QList>

namespace palvine {

// Lays items out in lines from the leading edge, `spacing` apart, starting a new line when the
// width runs out.
class NativeChipFlow : public QLayout {
public:
    explicit NativeChipFlow(int spacing, QWidget* parent = nullptr);
    ~NativeChipFlow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int place(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace palvine
