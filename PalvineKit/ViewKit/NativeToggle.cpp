#include "PalvineKit/ViewKit/NativeToggle.h"

#include "PalvineKit/ViewKit/NativeAccessibility.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeText.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace palvine {

void NativeUIToggleStyle::paintSwitch(QPainter& painter, const QRectF& rect, bool on, ColorScheme scheme) const
{
    NativeShapes::fill(painter, rect, std::nullopt,
                       on ? NativeCreationStyle::primaryFace() : NativeCreationStyle::hairline(scheme));
    const double x = on ? rect.right() - 3 - knob : rect.left() + 3;
    NativeShapes::fill(painter, QRectF(x, rect.top() + 3, knob, knob), std::nullopt,
                       NativeCreationStyle::card(ColorScheme::light));
}

namespace {
constexpr int spacing = 12;
constexpr int rowMinimumHeight = 44;
} // namespace

NativeToggle::NativeToggle(const QString& title, std::optional<QString> hint, bool labelVisible, QWidget* parent)
    : QAbstractButton(parent), m_style{labelVisible}
{
    NativeAccessibility::install();
    setCheckable(true);
    setText(title); // the accessible name also when the label is not drawn
    setFocusPolicy(Qt::StrongFocus);
    m_title = new NativeText(title, NativeTypography(NativeTextRole::headline, true), this);
    m_title->setWraps(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (hint) {
        m_hint = new NativeText(*hint, NativeTypography(NativeTextRole::callout, true), this);
        m_hint->setWraps(true);
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_title->setVisible(labelVisible);
    if (m_hint)
        m_hint->setVisible(labelVisible);
    setSizePolicy(labelVisible ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        layoutTexts();
        updateGeometry();
        update();
    });
}

int NativeToggle::heightForWidth(int width) const
{
    if (!m_style.labelVisible)
        return rowMinimumHeight;
    const int textWidth = std::max(1, width - spacing - static_cast<int>(NativeUIToggleStyle::switchSize.width()));
    int height = m_title->heightForWidth(textWidth);
    if (m_hint)
        height += 4 + m_hint->heightForWidth(textWidth);
    return std::max(rowMinimumHeight, height);
}

QSize NativeToggle::sizeHint() const
{
    const int switchWidth = static_cast<int>(NativeUIToggleStyle::switchSize.width());
    if (!m_style.labelVisible)
        return {switchWidth, rowMinimumHeight};
    const int width = 320;
    return {width, heightForWidth(width)};
}

void NativeToggle::layoutTexts()
{
    if (!m_style.labelVisible)
        return;
    const int textWidth = std::max(1, width() - spacing - static_cast<int>(NativeUIToggleStyle::switchSize.width()));
    int titleHeight = m_title->heightForWidth(textWidth);
    int total = titleHeight + (m_hint ? 4 + m_hint->heightForWidth(textWidth) : 0);
    int y = (height() - total) / 2;
    m_title->setGeometry(0, y, textWidth, titleHeight);
    if (m_hint)
        m_hint->setGeometry(0, y + titleHeight + 4, textWidth, m_hint->heightForWidth(textWidth));
}

void NativeToggle::resizeEvent(QResizeEvent*)
{
    layoutTexts();
}

void NativeToggle::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled row fades to 40 %, texts included.
        if (isEnabled()) {
            setGraphicsEffect(nullptr);
        } else {
            auto* fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.4);
            setGraphicsEffect(fade);
        }
        update();
    }
}

void NativeToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QSizeF size = NativeUIToggleStyle::switchSize;
    const QRectF track(width() - size.width(), (height() - size.height()) / 2, size.width(), size.height());
    m_style.paintSwitch(painter, track, isChecked(), env.scheme);
    if (hasFocus())
        NativeShapes::strokeInside(painter, track.adjusted(-3, -3, 3, 3), std::nullopt,
                                   NativeCreationStyle::warmRed(env.scheme), 2);
}

} // namespace palvine
