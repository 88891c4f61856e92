#include "PalvineKit/ViewKit/NativeText.h"

#include <QEvent>

namespace palvine {

NativeText::NativeText(const QString& text, NativeTypography typography, QWidget* parent)
    : QLabel(parent), m_typography(typography)
{
    // Text from the service or a companion is never read as markup.
    setTextFormat(Qt::PlainText);
    // Inside buttons Qt would draw children with the button text role.
    setForegroundRole(QPalette::WindowText);
    setText(text);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeText::applyEnvironment);
    applyEnvironment();
}

void NativeText::setTypography(NativeTypography typography)
{
    m_typography = typography;
    applyEnvironment();
}

void NativeText::setForeground(std::function<QColor(const NativeEnvironmentValues&)> foreground)
{
    m_foreground = std::move(foreground);
    applyEnvironment();
}

void NativeText::setWraps(bool wraps)
{
    setWordWrap(wraps);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
}

void NativeText::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
}

QColor NativeText::foregroundColor() const
{
    return palette().color(QPalette::WindowText);
}

void NativeText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::EnabledChange)
        applyEnvironment();
}

void NativeText::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    setFont(m_typography.font(env));
    std::optional<QColor> color = m_typography.color(env);
    if (!color && m_foreground)
        color = m_foreground(env);
    QPalette p = palette();
    if (color) {
        p.setColor(QPalette::WindowText, *color);
        p.setColor(QPalette::Text, *color);
        p.setColor(QPalette::ButtonText, *color);
    } else if (parentWidget()) {
        p.setColor(QPalette::WindowText, parentWidget()->palette().color(QPalette::WindowText));
        p.setColor(QPalette::Text, parentWidget()->palette().color(QPalette::WindowText));
    }
    setPalette(p);
    updateGeometry();
}

} // namespace palvine
