#include "PalvineMac/Settings/SettingsView.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Settings/MacSettingsPages.h"
#include "PalvineMac/Settings/MacSettingsTabs.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformError.h"
#include "Platform/UserDefaults.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace palvine {

namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

// A hairline between the bar, the pages and the footer.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::divider(ViewEnvironment::values(this).scheme));
    }
};

// The footer: version and links side by side when they fit, else stacked.
class Footer : public QWidget {
public:
    Footer(QWidget* version, QWidget* links, QWidget* parent)
        : QWidget(parent), m_version(version), m_links(links), m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        setObjectName(QStringLiteral("settings.footer"));
        m_layout->setContentsMargins(12, 12, 12, 12);
        m_layout->addWidget(version);
        m_layout->addStretch(1);
        m_layout->addWidget(links);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const int needed = m_version->sizeHint().width() + 16 + m_links->sizeHint().width() + 24;
        const bool sideBySide = needed <= event->size().width();
        m_layout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_layout->setSpacing(sideBySide ? 16 : 8);
        QWidget::resizeEvent(event);
    }

private:
    QWidget* m_version;
    QWidget* m_links;
    QBoxLayout* m_layout;
};

QList<MacSettingsTabs::Option> tabOptions()
{
    return {
        {QStringLiteral("general"), QStringLiteral("r3.general"), QStringLiteral("sun.max")},
        {QStringLiteral("sound"), QStringLiteral("r3.sound"), QStringLiteral("speaker.wave.2")},
        {QStringLiteral("account"), QStringLiteral("r3.account"), QStringLiteral("person")},
        {QStringLiteral("voices"), QStringLiteral("voices.title"), QStringLiteral("waveform")},
    };
}

} // namespace

SettingsView::SettingsView(MacAppModel& model, Services services, std::optional<QString> tab, QWidget* parent)
    : QWidget(parent), m_model(model), m_services(std::move(services)),
      m_defaults(m_services.defaults ? m_services.defaults : &UserDefaults::standard()),
      m_selectedTab(tab.value_or(QStringLiteral("general")))
{
    setObjectName(QStringLiteral("settings"));
    setFixedSize(frameSize);
    ViewEnvironment::setDefaultButtonStyle(this, NativeDefaultButtonStyle::secondary);
    ViewEnvironment::setDefaultToggleStyle(this, NativeDefaultToggleStyle::native);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new MacSettingsTabs(tabOptions(), m_selectedTab, this);
    connect(m_tabs, &MacSettingsTabs::selectionChanged, this, &SettingsView::setSelectedTab);
    column->addWidget(m_tabs);
    column->addWidget(new Divider(this));
    m_pageHost = new QVBoxLayout;
    m_pageHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pageHost, 1);
    column->addWidget(new Divider(this));
    column->addWidget(makeFooter());
    if (m_services.loginItem)
        m_loginItemEnabled = m_services.loginItem->status() == LoginItem::Status::enabled;
    connect(&m_model, &MacAppModel::changed, this, &SettingsView::rebuildIfNeeded);
    // The pages look every text up again when the language changes.
    connect(m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QStringLiteral("palvine.native.language"))
            rebuildIfNeeded();
    });
    rebuildIfNeeded();
}

SettingsView::~SettingsView() = default;

QString SettingsView::versionText(const std::optional<QString>& shortVersion)
{
    return QStringLiteral("Palvine · ") + shortVersion.value_or(QStringLiteral("—"));
}

void SettingsView::setSelectedTab(const QString& tab)
{
    m_selectedTab = tab;
    m_tabs->setSelection(tab);
    rebuildIfNeeded();
}

QString SettingsView::stackIdentity() const
{
    return m_selectedTab + (m_model.user() ? m_model.user()->id : QStringLiteral("signed-out"));
}

void SettingsView::rebuildIfNeeded()
{
    const QString identity = stackIdentity();
    const QString language = NativeCopy::locale();
    // The signed-in gate changes what the account pages show without changing the identity.
    const QString gate = m_model.signedInAndSettled() ? QStringLiteral("settled") : QStringLiteral("unsettled");
    if (m_stack && identity + gate == m_builtIdentity && language == m_builtLanguage)
        return;
    m_builtIdentity = identity + gate;
    m_builtLanguage = language;
    if (m_stack) {
        m_pageHost->removeWidget(m_stack);
        m_stack->deleteLater();
    }
    m_stack = new NativeNavigationStack(makePage(), this);
    m_stack->setObjectName(QStringLiteral("settings.stack"));
    m_pageHost->addWidget(m_stack);
}

QWidget* SettingsView::makePage()
{
    if (m_selectedTab == QStringLiteral("sound"))
        return MacSettingsPages::sound(*this);
    if (m_selectedTab == QStringLiteral("account"))
        return MacSettingsPages::account(*this);
    if (m_selectedTab == QStringLiteral("voices"))
        return MacSettingsPages::voices(*this);
    return MacSettingsPages::general(*this);
}

QWidget* SettingsView::makeFooter()
{
    const std::optional<QString> version = BundleInfo::string(QStringLiteral("CFBundleShortVersionString"));
    auto* versionLine = new NativeText(versionText(version), NativeTypography(NativeTextRole::footnote, true));
    versionLine->setObjectName(QStringLiteral("settings.version"));
    auto* links = new QWidget;
    auto* row = new QHBoxLayout(links);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    const auto addLink = [links, row](const char* key, std::function<void()> action) {
        auto* link = new NativeButton(text(key), links);
        link->setObjectName(QString::fromLatin1(key));
        link->setStyle(NativeQuietButtonStyle{});
        QObject::connect(link, &NativeButton::clicked, links, std::move(action));
        row->addWidget(link);
    };
    if (m_services.openLegal) {
        addLink("creation.terms", [this] { m_services.openLegal(QStringLiteral("terms")); });
        addLink("creation.privacy", [this] { m_services.openLegal(QStringLiteral("privacy")); });
    }
    if (m_services.openHelp)
        addLink("creation.help", [this] { m_services.openHelp(); });
    return new Footer(versionLine, links, this);
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshLoginItem();
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

void SettingsView::refreshLoginItem()
{
    if (!m_services.loginItem)
        return;
    const bool enabled = m_services.loginItem->status() == LoginItem::Status::enabled;
    if (enabled != m_loginItemEnabled) {
        m_loginItemEnabled = enabled;
        emit changed();
    }
}

void SettingsView::setLoginItem(bool on)
{
    if (!m_services.loginItem)
        return;
    const LoginItem& item = *m_services.loginItem;
    try {
        if (on)
            item.registerItem();
        else
            item.unregisterItem();
        const LoginItem::Status status = item.status();
        m_loginItemEnabled = status == LoginItem::Status::enabled;
        if (status == LoginItem::Status::requiresApproval)
            m_loginItemError = text("shell.allow_palvine_to_open_at_login_in_system_settings");
        else
            m_loginItemError.reset();
    } catch (const PlatformError&) {
        m_loginItemEnabled = item.status() == LoginItem::Status::enabled;
        m_loginItemError = text("shell.startup_setting_could_not_be_updated_check_system_settings");
    }
    emit changed();
}

void SettingsView::retryLoginItem()
{
    setLoginItem(m_loginItemEnabled);
}

void SettingsView::clearMedia()
{
    if (m_clearing || !m_services.clearMediaCache)
        return;
    m_clearing = true;
    emit changed();
    const auto finish = [this] {
        m_clearing = false;
        emit changed();
    };
    m_clear.start([clear = m_services.clearMediaCache](CancellationToken) { return clear(); }, finish,
                  [finish](const std::exception_ptr&) { finish(); });
}

bool SettingsView::focusReminder() const
{
    return m_defaults->boolValue(focusReminderKey).value_or(false);
}

void SettingsView::setFocusReminder(bool on)
{
    const auto apply = [this, on](bool accepted) {
        if (accepted) {
            m_defaults->setBool(focusReminderKey, on);
            m_reminderError.reset();
        } else {
            m_reminderError = text("r3.focusNoticeDenied");
        }
        emit changed();
    };
    if (!m_services.setFocusReminder) {
        apply(true);
        return;
    }
    // A failed request counts as refused.
    m_reminder.start([request = m_services.setFocusReminder, on](CancellationToken) { return request(on); }, apply,
                     [apply](const std::exception_ptr&) { apply(false); });
}

} // namespace palvine
