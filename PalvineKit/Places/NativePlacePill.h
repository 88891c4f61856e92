#pragma once

#include <QAbstractButton>

namespace palvine {

// The capsule button of the place views, in six looks and two sizes.
class NativePlacePill : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { primary, ink, quiet, amber, outline, dashed };

    NativePlacePill(const QString& title, Kind kind, bool large = false, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    bool large() const { return m_large; }
    // An optional leading symbol ("chevron.left").
    void setSymbol(const QString& name);

    QColor textColor() const;
    // 0.45 when disabled, 0.82 while pressed, else 1.
    double opacity() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The raised two-tone face of the primary look.
    static void paintPrimaryFill(QPainter& painter, const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QFont textFont() const;
    double horizontalPadding() const { return m_large ? 18 : 12; }
    double minimumHeight() const;
    double symbolWidth() const;

    Kind m_kind;
    bool m_large;
    QString m_symbol;
    bool m_keyboardFocus = false;
};

} // namespace palvine
