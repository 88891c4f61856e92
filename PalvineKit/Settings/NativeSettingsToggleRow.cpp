#include "PalvineKit/Settings/NativeSettingsToggleRow.h"

#include "PalvineKit/ViewKit/NativeToggle.h"

namespace palvine {

namespace {

NativeToggle* makeSwitch(const QString& title, bool on)
{
    // The switch carries the title as its name but does not draw it.
    auto* toggle = new NativeToggle(title, std::nullopt, false);
    toggle->setObjectName(QStringLiteral("settings.row.switch"));
    toggle->setChecked(on);
    return toggle;
}

} // namespace

NativeSettingsToggleRow::NativeSettingsToggleRow(const QString& title, std::optional<QString> detail,
                                                 std::optional<NativeIllustrationName> illustration, bool isOn,
                                                 QWidget* parent)
    : NativeSettingsRow(title, std::move(detail), illustration, false, makeSwitch(title, isOn), {}, parent),
      m_toggle(static_cast<NativeToggle*>(trailing()))
{
    connect(m_toggle, &NativeToggle::clicked, this, [this](bool on) { emit toggled(on); });
}

bool NativeSettingsToggleRow::isOn() const
{
    return m_toggle->isChecked();
}

void NativeSettingsToggleRow::setOn(bool on)
{
    if (m_toggle->isChecked() != on)
        m_toggle->setChecked(on);
}

} // namespace palvine
