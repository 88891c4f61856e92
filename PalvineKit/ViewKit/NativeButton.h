#pragma once

#include "PalvineKit/ViewKit/NativeButtonBody.h"

#include <QAbstractButton>
#include <memory>

namespace palvine {

// The one button of the native screens. Its look is a body made by a style; without one it takes
// the subtree's default (the tertiary text button). The title is the accessible name.
class NativeButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit NativeButton(const QString& title = {}, QWidget* parent = nullptr);

    template <typename Style> void setStyle(const Style& style) { setBody(style.body()); }
    void setBody(std::unique_ptr<NativeButtonBody> body);
    void setSymbol(const QString& symbol);
    // Draws the symbol alone; the title stays the accessible name.
    void setIconOnly(bool iconOnly);
    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The state the body draws now (tests).
    NativeButtonState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const NativeButtonBody& body() const;
    NativeButtonLabel label() const { return {m_iconOnly ? QString() : text(), m_symbol}; }
    void updatePolicy();

    std::unique_ptr<NativeButtonBody> m_body;
    mutable std::unique_ptr<NativeButtonBody> m_defaultBody;
    mutable NativeDefaultButtonStyle m_defaultStyle = NativeDefaultButtonStyle::none;
    QString m_symbol;
    bool m_keyboardFocus = false;
    bool m_iconOnly = false;
};

} // namespace palvine
