#include "PalvineKit/ViewKit/NativeButton.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <cmath>

namespace palvine {

NativeButton::NativeButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    ViewEnvironment::track(this);
    updatePolicy();
}

void NativeButton::setBody(std::unique_ptr<NativeButtonBody> body)
{
    m_body = std::move(body);
    updatePolicy();
    updateGeometry();
    update();
}

void NativeButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void NativeButton::setIconOnly(bool iconOnly)
{
    m_iconOnly = iconOnly;
    setAccessibleName(iconOnly ? text() : QString());
    updateGeometry();
    update();
}

const NativeButtonBody& NativeButton::body() const
{
    if (m_body)
        return *m_body;
    // No style of its own: the subtree's default (secondary in settings pages, else tertiary).
    const NativeDefaultButtonStyle style = ViewEnvironment::values(this).buttonStyle;
    if (!m_defaultBody || style != m_defaultStyle) {
        m_defaultStyle = style;
        m_defaultBody = style == NativeDefaultButtonStyle::secondary ? NativeSecondaryActionStyle{}.body()
                                                                     : NativeTertiaryButtonStyle{}.body();
    }
    return *m_defaultBody;
}

void NativeButton::updatePolicy()
{
    setSizePolicy(body().fillsWidth() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

NativeButtonState NativeButton::state() const
{
    NativeButtonState s;
    s.pressed = isDown();
    s.focused = hasFocus() && m_keyboardFocus;
    s.env = ViewEnvironment::values(this);
    return s;
}

QSize NativeButton::sizeHint() const
{
    const QSizeF size = body().sizeHint(label(), state());
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

QSize NativeButton::minimumSizeHint() const
{
    return sizeHint();
}

void NativeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeButtonState s = state();
    painter.setOpacity(body().opacity(s));
    body().paint(painter, QRectF(rect()), label(), s);
}

bool NativeButton::hitButton(const QPoint& pos) const
{
    return body().hitShape(QRectF(rect())).contains(QPointF(pos));
}

void NativeButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void NativeButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void NativeButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        updateGeometry(); // the primary button loses its ledge when disabled
        update();
    }
}

} // namespace palvine
