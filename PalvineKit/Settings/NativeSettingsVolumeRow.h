#pragma once

#include "PalvineKit/Settings/NativeSettingsRow.h"

class QSlider;

namespace palvine {

// The settings row with a volume slider over 0 to 1 and its value as a whole percentage.
class NativeSettingsVolumeRow : public NativeSettingsRow {
    Q_OBJECT
public:
    NativeSettingsVolumeRow(const QString& title, double value, QWidget* parent = nullptr);

    double value() const { return m_value; }
    // Shows `value` (clamped to 0...1) without reporting it.
    void setValue(double value);
    QSlider* slider() const { return m_slider; }
    NativeText* percentText() const { return m_percent; }

    // The percentage as the locale writes it, without fraction digits.
    static QString percentText(double value, const QString& locale);

signals:
    void valueChanged(double value);

private:
    void showValue();

    double m_value;
    QSlider* m_slider = nullptr;
    NativeText* m_percent = nullptr;
};

} // namespace palvine
