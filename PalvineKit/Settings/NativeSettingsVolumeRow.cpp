#include "PalvineKit/Settings/NativeSettingsVolumeRow.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace palvine {

namespace {

// Steps of the slider; the value itself is continuous enough at a thousandth.
constexpr int sliderSteps = 1000;

double clampVolume(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

NativeSettingsVolumeRow::NativeSettingsVolumeRow(const QString& title, double value, QWidget* parent)
    : NativeSettingsRow(title, std::nullopt, std::nullopt, false, new QWidget, {}, parent), m_value(clampVolume(value))
{
    QWidget* control = trailing();
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_slider = new QSlider(Qt::Horizontal, control);
    m_slider->setObjectName(QStringLiteral("settings.row.slider"));
    m_slider->setRange(0, sliderSteps);
    m_slider->setFixedWidth(120);
    m_slider->setAccessibleName(title);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    // The platform's slider in the kit's colours: warm red up to the value, the card colour for the handle.
    const auto tint = [this] {
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        QPalette palette = m_slider->palette();
        palette.setColor(QPalette::Highlight, NativeCreationStyle::warmRed(scheme));
        palette.setColor(QPalette::Button, NativeCreationStyle::card(scheme));
        palette.setColor(QPalette::Window, NativeCreationStyle::hairline(scheme));
        m_slider->setPalette(palette);
    };
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, m_slider, tint);
    tint();
    m_percent = new NativeText(QString(), NativeTypography(NativeTextRole::callout, true, 13), control);
    m_percent->setObjectName(QStringLiteral("settings.row.percent"));
    QFont digits = m_percent->font();
    digits.setStyleHint(QFont::Monospace);
    m_percent->setFont(digits);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percent->setMinimumWidth(40);
    row->addWidget(m_percent, 0, Qt::AlignVCenter);
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        m_value = clampVolume(static_cast<double>(step) / sliderSteps);
        m_percent->setText(percentText(m_value, NativeCopy::locale()));
        emit valueChanged(m_value);
    });
    showValue();
}

void NativeSettingsVolumeRow::setValue(double value)
{
    m_value = clampVolume(value);
    showValue();
}

void NativeSettingsVolumeRow::showValue()
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(static_cast<int>(std::lround(m_value * sliderSteps)));
    m_percent->setText(percentText(m_value, NativeCopy::locale()));
}

QString NativeSettingsVolumeRow::percentText(double value, const QString& locale)
{
    const QLocale format(locale);
    const int percent = static_cast<int>(std::lround(clampVolume(value) * 100));
    return format.toString(percent) + format.percent();
}

} // namespace palvine
