#pragma once

#include <QAbstractButton>

#include <optional>

namespace palvine {

// One row of the tray panel's action list: symbol, title and a trailing key hint, or a switch in
// place of the hint when the row is checkable. A click anywhere on the row triggers it.
class MenuBarRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minimumRowHeight = 30;
    static constexpr int inset = 8;
    static constexpr QSizeF switchSize{32, 32.0 * 28 / 48};

    MenuBarRow(const QString& title, const QString& symbol, const QString& hint = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    QString hint() const { return m_hint; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    QString m_hint;
    bool m_hovered = false;
};

} // namespace palvine
