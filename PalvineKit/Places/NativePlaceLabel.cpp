#include "PalvineKit/Places/NativePlaceLabel.h"

#include <QEvent>

namespace palvine {

NativePlaceLabel::NativePlaceLabel(const QString& text, Font font, Color color, bool wraps, QWidget* parent)
    : QLabel(parent), m_font(std::move(font)), m_color(std::move(color))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setWordWrap(wraps);
    if (wraps)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativePlaceLabel::apply);
    apply();
}

void NativePlaceLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        apply();
}

void NativePlaceLabel::apply()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    setFont(m_font(env));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color(env));
    setPalette(palette);
}

} // namespace palvine
