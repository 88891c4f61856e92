#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace palvine {

struct NativeEnvironmentValues;

// One toolbar control: symbol, title (unless compact), a count badge, the cream pill while its panel
// is open, and a faint capsule while pressed.
class MacToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    MacToolbarButton(QString title, QString symbol, QWidget* parent = nullptr);

    void setCompact(bool compact);
    void setOn(bool on);
    void setBadge(int badge);
    bool isOn() const { return m_on; }
    int badge() const { return m_badge; }
    bool compact() const { return m_compact; }
    const QString& title() const { return m_title; }
    // A symbol-only control drawn in a colour of the environment (the sidebar toggle, the conversation control).
    void setPlainSymbol(double points, std::function<QColor(const NativeEnvironmentValues&)> color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QColor onSymbolColor() { return {199, 71, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString m_title;
    QString m_symbol;
    bool m_compact = false;
    bool m_on = false;
    int m_badge = 0;
    double m_plainPoints = 0;
    std::function<QColor(const NativeEnvironmentValues&)> m_plainColor;
};

// The glass capsule that groups related toolbar controls.
class MacToolbarPanel : public QWidget {
    Q_OBJECT
public:
    explicit MacToolbarPanel(QWidget* parent = nullptr);
    void add(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_layout;
};

} // namespace palvine
