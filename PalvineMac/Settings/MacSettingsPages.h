#pragma once

class QWidget;

namespace palvine {

class SettingsView;

// The pages of the settings window's tabs, made afresh for each tab and account; each follows the
// model, the user defaults and the view's own state while it shows.
class MacSettingsPages {
public:
    MacSettingsPages() = delete;

    static QWidget* general(SettingsView& view);
    static QWidget* sound(SettingsView& view);
    static QWidget* account(SettingsView& view);
    static QWidget* voices(SettingsView& view);
};

} // namespace palvine
