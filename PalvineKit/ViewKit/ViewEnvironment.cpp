#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include "PalvineKit/ViewKit/NativeLanguageModifier.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace palvine {

PALVINE_LOG_CATEGORY(logEnvironment, "ViewKit", "Environment")

namespace {

constexpr char forcedSchemeProperty[] = "nativeForcedScheme";
constexpr char tintProperty[] = "nativeTint";
constexpr char buttonStyleProperty[] = "nativeButtonStyle";
constexpr char toggleStyleProperty[] = "nativeToggleStyle";

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");

// Portal values arrive wrapped in one or two variants.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ViewEnvironment& ViewEnvironment::shared()
{
    static ViewEnvironment* environment = new ViewEnvironment();
    return *environment;
}

ViewEnvironment::ViewEnvironment() = default;

void ViewEnvironment::setAppearance(AppearanceSetting appearance)
{
    if (m_appearance == appearance)
        return;
    m_appearance = appearance;
    emit changed();
}

void ViewEnvironment::setSystemColorScheme(std::optional<ColorScheme> scheme)
{
    if (m_systemScheme == scheme)
        return;
    m_systemScheme = scheme;
    emit changed();
}

ColorScheme ViewEnvironment::colorScheme() const
{
    switch (m_appearance) {
    case AppearanceSetting::light:
        return ColorScheme::light;
    case AppearanceSetting::dark:
        return ColorScheme::dark;
    case AppearanceSetting::system:
        break;
    }
    return m_systemScheme.value_or(ColorScheme::light);
}

void ViewEnvironment::setIncreasedContrast(bool on)
{
    if (m_increasedContrast == on)
        return;
    m_increasedContrast = on;
    emit changed();
}

void ViewEnvironment::setReduceMotion(bool on)
{
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    emit changed();
}

void ViewEnvironment::setReduceTransparency(bool on)
{
    if (m_reduceTransparency == on)
        return;
    m_reduceTransparency = on;
    emit changed();
}

void ViewEnvironment::setTypeSize(DynamicTypeSize size)
{
    if (m_typeSize == size)
        return;
    m_typeSize = size;
    emit changed();
}

QString ViewEnvironment::locale() const
{
    return m_locale.value_or(NativeCopy::locale());
}

void ViewEnvironment::setLocale(std::optional<QString> locale)
{
    if (m_locale == locale)
        return;
    m_locale = std::move(locale);
    announceLocale();
}

void ViewEnvironment::announceLocale()
{
    emit localeChanged();
    emit changed();
}

double ViewEnvironment::displayScale() const
{
    if (m_displayScale)
        return *m_displayScale;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

void ViewEnvironment::setDisplayScale(std::optional<double> scale)
{
    if (m_displayScale == scale)
        return;
    m_displayScale = scale;
    emit changed();
}

void ViewEnvironment::reset()
{
    m_appearance = AppearanceSetting::system;
    m_systemScheme.reset();
    m_increasedContrast = false;
    m_reduceMotion = false;
    m_reduceTransparency = false;
    m_typeSize = DynamicTypeSize::large;
    const bool localeWasSet = m_locale.has_value();
    m_locale.reset();
    m_displayScale.reset();
    if (localeWasSet)
        emit localeChanged();
    emit changed();
}

namespace {

constexpr const char* typeSizeNames[] = {"xSmall",         "small",          "medium",         "large",
                                         "xLarge",         "xxLarge",        "xxxLarge",       "accessibility1",
                                         "accessibility2", "accessibility3", "accessibility4", "accessibility5"};

} // namespace

std::optional<DynamicTypeSize> ViewEnvironment::typeSize(const QString& name)
{
    for (int i = 0; i < static_cast<int>(std::size(typeSizeNames)); ++i)
        if (name == QLatin1String(typeSizeNames[i]))
            return static_cast<DynamicTypeSize>(i);
    return std::nullopt;
}

QString ViewEnvironment::name(DynamicTypeSize size)
{
    return QString::fromLatin1(typeSizeNames[static_cast<int>(size)]);
}

void ViewEnvironment::followSettings(UserDefaults& defaults)
{
    const auto apply = [this, &defaults](const QString& key) {
        if (key == QLatin1String("appearance")) {
            const QString value = defaults.stringValue(key).value_or(QString());
            setAppearance(value == QLatin1String("light")  ? AppearanceSetting::light
                          : value == QLatin1String("dark") ? AppearanceSetting::dark
                                                           : AppearanceSetting::system);
        } else if (key == QLatin1String("typeSize")) {
            setTypeSize(typeSize(defaults.stringValue(key).value_or(QString())).value_or(DynamicTypeSize::large));
        }
    };
    apply(QStringLiteral("appearance"));
    apply(QStringLiteral("typeSize"));
    connect(&defaults, &UserDefaults::changed, this, apply);
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == NativeLanguageModifier::languageKey)
            announceLocale();
    });
}

void ViewEnvironment::followDesktop(QDBusConnection bus)
{
    if (m_following)
        return;
    if (!bus.isConnected()) {
        qCInfo(logEnvironment) << "portal unavailable reason=no-session-bus";
        return;
    }
    m_following = true;
    // Qt 6.4 may report false here although the match rule is installed; the signal still arrives.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
                this, SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    const std::pair<QString, QString> reads[] = {
        {appearanceGroup, QStringLiteral("color-scheme")},
        {interfaceGroup, QStringLiteral("enable-animations")},
    };
    for (const auto& [group, key] : reads) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
        call << group << key;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *w;
            if (reply.isError())
                return; // no portal or no such setting: the defaults stay
            applyPortalValue(group, key, reply.value().variant());
        });
    }
}

void ViewEnvironment::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    applyPortalValue(group, key, value.variant());
}

void ViewEnvironment::applyPortalValue(const QString& group, const QString& key, const QVariant& value)
{
    const QVariant plain = unwrap(value);
    if (group == appearanceGroup && key == QLatin1String("color-scheme")) {
        // 1 prefers dark, 2 prefers light, 0 states no preference.
        bool ok = false;
        const uint scheme = plain.toUInt(&ok);
        setSystemColorScheme(ok && scheme == 1   ? std::optional(ColorScheme::dark)
                             : ok && scheme == 2 ? std::optional(ColorScheme::light)
                                                 : std::nullopt);
    } else if (group == interfaceGroup && key == QLatin1String("enable-animations")) {
        if (plain.typeId() == QMetaType::Bool)
            setReduceMotion(!plain.toBool());
    }
}

NativeEnvironmentValues ViewEnvironment::values(const QWidget* widget)
{
    const ViewEnvironment& env = shared();
    NativeEnvironmentValues v;
    v.scheme = env.colorScheme();
    v.increasedContrast = env.m_increasedContrast;
    v.reduceMotion = env.m_reduceMotion;
    v.reduceTransparency = env.m_reduceTransparency;
    v.typeSize = env.m_typeSize;
    v.displayScale = env.displayScale();
    v.locale = env.locale();
    v.enabled = widget ? widget->isEnabled() : true;
    bool schemeSet = false, tintSet = false, buttonSet = false, toggleSet = false;
    // The nearest ancestor that sets a value wins.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!schemeSet) {
            if (const QVariant p = w->property(forcedSchemeProperty); p.isValid()) {
                v.scheme = static_cast<ColorScheme>(p.toInt());
                schemeSet = true;
            }
        }
        if (!tintSet) {
            if (const QVariant p = w->property(tintProperty); p.isValid()) {
                v.tint = p.value<QColor>();
                tintSet = true;
            }
        }
        if (!buttonSet) {
            if (const QVariant p = w->property(buttonStyleProperty); p.isValid()) {
                v.buttonStyle = static_cast<NativeDefaultButtonStyle>(p.toInt());
                buttonSet = true;
            }
        }
        if (!toggleSet) {
            if (const QVariant p = w->property(toggleStyleProperty); p.isValid()) {
                v.toggleStyle = static_cast<NativeDefaultToggleStyle>(p.toInt());
                toggleSet = true;
            }
        }
        if (w->isWindow())
            break;
    }
    return v;
}

namespace {

void setOverride(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    emit ViewEnvironment::shared().changed();
}

} // namespace

void ViewEnvironment::setForcedColorScheme(QWidget* widget, std::optional<ColorScheme> scheme)
{
    setOverride(widget, forcedSchemeProperty, scheme ? QVariant(static_cast<int>(*scheme)) : QVariant());
}

void ViewEnvironment::setTint(QWidget* widget, std::optional<QColor> tint)
{
    setOverride(widget, tintProperty, tint ? QVariant::fromValue(*tint) : QVariant());
}

void ViewEnvironment::setDefaultButtonStyle(QWidget* widget, NativeDefaultButtonStyle style)
{
    setOverride(widget, buttonStyleProperty, QVariant(static_cast<int>(style)));
}

void ViewEnvironment::setDefaultToggleStyle(QWidget* widget, NativeDefaultToggleStyle style)
{
    setOverride(widget, toggleStyleProperty, QVariant(static_cast<int>(style)));
}

void ViewEnvironment::track(QWidget* widget)
{
    connect(&shared(), &ViewEnvironment::changed, widget, [widget] {
        widget->updateGeometry();
        widget->update();
    });
}

QString ViewEnvironment::text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), shared().locale());
}

} // namespace palvine
