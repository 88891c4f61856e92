#pragma once

#include "PalvineKit/Settings/NativeSettingsRow.h"

namespace palvine {

class NativeToggle;

// The settings row with the kit's switch at its end. Only the switch changes the value; the caller
// owns it: toggled() reports a flip, setOn() shows a value from elsewhere.
class NativeSettingsToggleRow : public NativeSettingsRow {
    Q_OBJECT
public:
    NativeSettingsToggleRow(const QString& title, std::optional<QString> detail,
                            std::optional<NativeIllustrationName> illustration, bool isOn, QWidget* parent = nullptr);

    bool isOn() const;
    // Shows `on` without reporting it.
    void setOn(bool on);
    NativeToggle* toggle() const { return m_toggle; }

signals:
    void toggled(bool on);

private:
    NativeToggle* m_toggle;
};

} // namespace palvine
