#pragma once

#include "Platform/Async/TaskHandle.h"
#include "Platform/LoginItem.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class MacAppModel;
class MacSettingsTabs;
class NativeNavigationStack;
class UserDefaults;

// The content of the settings window: the tab bar, one page per tab in a navigation stack that
// starts afresh for each tab and account, and a footer with the version and links. It keeps the
// window's own state (login item, media clear, focus reminder answer); settings live in the user
// defaults and the model.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // The settings store; the standard user defaults when absent.
        UserDefaults* defaults = nullptr;
        std::optional<LoginItem> loginItem;
        // Empties the downloaded media; nothing to report.
        std::function<QCoro::Task<void>()> clearMediaCache;
        // Switches the focus reminder; answers whether it took effect. Without one the switch always
        // takes effect, as desktop notifications need no permission here.
        std::function<QCoro::Task<bool>(bool)> setFocusReminder;
        // The footer's links; each is shown only when given. The legal kind is "terms" or "privacy".
        std::function<void(const QString&)> openLegal;
        std::function<void()> openHelp;
        // Where the account's data export is saved; the file dialog when absent.
        std::function<std::optional<QString>(const QString&)> saveLocation;
    };

    static inline const QString appearanceKey = QStringLiteral("appearance");
    static inline const QString menuBarVisibleKey = QStringLiteral("menuBarVisible");
    static inline const QString focusReminderKey = QStringLiteral("palvine.focus.reminder");
    static constexpr QSize frameSize{640, 760};

    SettingsView(MacAppModel& model, Services services, std::optional<QString> tab = std::nullopt,
                 QWidget* parent = nullptr);
    ~SettingsView() override;

    // The version line: "Palvine · " and the short version, or "—" without one.
    static QString versionText(const std::optional<QString>& shortVersion);

    MacAppModel& model() const { return m_model; }
    UserDefaults& defaults() const { return *m_defaults; }
    const Services& services() const { return m_services; }

    QString selectedTab() const { return m_selectedTab; }
    void setSelectedTab(const QString& tab);
    // The identity of the navigation stack: the tab and then the user's id, or "signed-out".
    QString stackIdentity() const;
    NativeNavigationStack* stack() const { return m_stack; }
    MacSettingsTabs* tabs() const { return m_tabs; }

    bool loginItemEnabled() const { return m_loginItemEnabled; }
    const std::optional<QString>& loginItemError() const { return m_loginItemError; }
    void refreshLoginItem();
    void setLoginItem(bool on);
    void retryLoginItem();

    bool clearing() const { return m_clearing; }
    void clearMedia();

    bool focusReminder() const;
    const std::optional<QString>& reminderError() const { return m_reminderError; }
    void setFocusReminder(bool on);

signals:
    // The view's own state changed (login item, clearing, reminder answer).
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildIfNeeded();
    QWidget* makePage();
    QWidget* makeFooter();

    MacAppModel& m_model;
    Services m_services;
    UserDefaults* m_defaults;
    QString m_selectedTab;
    QString m_builtIdentity;
    QString m_builtLanguage;
    MacSettingsTabs* m_tabs;
    QVBoxLayout* m_pageHost;
    NativeNavigationStack* m_stack = nullptr;
    bool m_loginItemEnabled = false;
    std::optional<QString> m_loginItemError;
    bool m_clearing = false;
    std::optional<QString> m_reminderError;
    TaskHandle m_clear{this};
    TaskHandle m_reminder{this};
};

} // namespace palvine
