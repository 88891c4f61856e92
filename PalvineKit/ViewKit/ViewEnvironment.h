#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QColor>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace palvine {

class UserDefaults;

// The app's appearance setting: follow the desktop, or always light or dark.
enum class AppearanceSetting { system, light, dark };

// Kit-wide defaults a subtree may set for the controls inside it.
enum class NativeDefaultButtonStyle { none, tertiary, secondary };
enum class NativeDefaultToggleStyle { none, native };

// What a view reads from its environment, resolved for one widget (subtree overrides applied).
struct NativeEnvironmentValues {
    ColorScheme scheme = ColorScheme::light;
    bool increasedContrast = false;
    bool reduceMotion = false;
    bool reduceTransparency = false;
    DynamicTypeSize typeSize = DynamicTypeSize::large;
    double displayScale = 1;
    QString locale = QStringLiteral("en");
    bool enabled = true;
    std::optional<QColor> tint;
    NativeDefaultButtonStyle buttonStyle = NativeDefaultButtonStyle::none;
    NativeDefaultToggleStyle toggleStyle = NativeDefaultToggleStyle::none;

    // One device pixel in logical pixels: 1 / scale, a scale below 1 counting as 1.
    double hairline() const { return 1.0 / (displayScale < 1 ? 1 : displayScale); }
};

// The one environment of the native screens: colour scheme, accessibility settings, type size and
// locale. "system" appearance follows the desktop portal's colour-scheme setting (light without one).
// Every value can be set (tests, settings); a change emits changed() and repaints kit views.
class ViewEnvironment : public QObject {
    Q_OBJECT
public:
    static ViewEnvironment& shared();

    AppearanceSetting appearance() const { return m_appearance; }
    void setAppearance(AppearanceSetting appearance);
    // The desktop's preference as last read from the portal; absent when there is none.
    std::optional<ColorScheme> systemColorScheme() const { return m_systemScheme; }
    void setSystemColorScheme(std::optional<ColorScheme> scheme);
    // The scheme the appearance setting resolves to.
    ColorScheme colorScheme() const;

    bool increasedContrast() const { return m_increasedContrast; }
    void setIncreasedContrast(bool on);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceTransparency(bool on);
    DynamicTypeSize typeSize() const { return m_typeSize; }
    void setTypeSize(DynamicTypeSize size);
    // NativeCopy's language unless a test or the settings set one.
    QString locale() const;
    void setLocale(std::optional<QString> locale);
    // The text of a key in the views' language (`locale()`).
    static QString text(const char* key);
    // The main screen's device pixel ratio unless set.
    double displayScale() const;
    void setDisplayScale(std::optional<double> scale);

    // Reads the app's settings from `defaults` and follows their changes: "appearance" ("system",
    // "light", "dark"; anything else is "system"), "typeSize" (a size name such as "large"; the
    // standard size when absent or unknown) and the language, "palvine.native.language" (every change
    // of the stored text is announced by localeChanged(), even one that resolves to the same language).
    void followSettings(UserDefaults& defaults);
    static std::optional<DynamicTypeSize> typeSize(const QString& name);
    static QString name(DynamicTypeSize size);

    // Asks the desktop portal for its colour scheme and animation setting and follows their changes.
    // Without a session bus or portal nothing changes.
    void followDesktop(QDBusConnection bus = QDBusConnection::sessionBus());

    // The values for `widget`, with the overrides of it and its ancestors applied.
    static NativeEnvironmentValues values(const QWidget* widget);

    // Subtree overrides; absent removes the override.
    static void setForcedColorScheme(QWidget* widget, std::optional<ColorScheme> scheme);
    static void setTint(QWidget* widget, std::optional<QColor> tint);
    static void setDefaultButtonStyle(QWidget* widget, NativeDefaultButtonStyle style);
    static void setDefaultToggleStyle(QWidget* widget, NativeDefaultToggleStyle style);

    // Hands `widget` changed() as update() and updateGeometry(), for as long as it lives.
    static void track(QWidget* widget);

    // Restores every value to its default (tests).
    void reset();

signals:
    void changed();
    // The language of the texts changed: views look their texts up again (NativeLanguageModifier).
    void localeChanged();

public slots:
    // The portal's SettingChanged signal (Qt D-Bus connects only public slots).
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    ViewEnvironment();
    void applyPortalValue(const QString& group, const QString& key, const QVariant& value);
    void announceLocale();

    AppearanceSetting m_appearance = AppearanceSetting::system;
    std::optional<ColorScheme> m_systemScheme;
    bool m_increasedContrast = false;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    DynamicTypeSize m_typeSize = DynamicTypeSize::large;
    std::optional<QString> m_locale;
    std::optional<double> m_displayScale;
    bool m_following = false;
};

} // namespace palvine
