#include "PalvineMac/Shell/MacAuxiliaryWindows.h"

#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

// A place named for what another part of the application shows here.
QWidget* namedPlace(const QString& name, const QString& title, QWidget* parent)
{
    auto* place = new QWidget(parent);
    place->setObjectName(name);
    auto* layout = new QVBoxLayout(place);
    auto* label = new NativeText(NativeCopy::format(QStringLiteral("mac.destination.placeholder"),
                                                    {{QStringLiteral("title"), title}}, NativeCopy::locale()),
                                 NativeTypography(NativeTextRole::headline), place);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
    return place;
}

void replace(QWidget* window, QWidget*& content, QWidget* next)
{
    delete content;
    content = next;
    static_cast<QVBoxLayout*>(window->layout())->addWidget(next, 1, Qt::AlignCenter);
}

void paintBackground(QWidget* window)
{
    QPainter painter(window);
    painter.fillRect(window->rect(), NativeCreationStyle::paper(ViewEnvironment::values(window).scheme));
}

} // namespace

MacFocusWindow::MacFocusWindow(MacAppModel& model, QString petID, std::function<void()> openMainWindow, QWidget* parent)
    : QWidget(parent), m_model(&model), m_petID(std::move(petID)), m_openMainWindow(std::move(openMainWindow))
{
    setObjectName(QStringLiteral("mac.focusWindow"));
    ViewEnvironment::track(this);
    setMinimumSize(minimumContentSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&model, &MacAppModel::changed, this, &MacFocusWindow::refresh);
    refresh();
}

QString MacFocusWindow::title(const MacAppModel& model, const QString& petID)
{
    QString name;
    for (const MacCompanion& companion : model.companions()) {
        if (companion.id() == petID) {
            name = companion.value.name;
            break;
        }
    }
    return text("r3.focus") + QStringLiteral(" \u00B7 ") + name;
}

void MacFocusWindow::paintEvent(QPaintEvent*)
{
    paintBackground(this);
}

void MacStudioWindow::paintEvent(QPaintEvent*)
{
    paintBackground(this);
}

void MacFocusWindow::openMemories()
{
    if (m_model)
        m_model->setFocusMemoriesRequest(m_petID);
    if (m_openMainWindow)
        m_openMainWindow();
}

void MacFocusWindow::refresh()
{
    if (!m_model)
        return;
    setWindowTitle(title(*m_model, m_petID));
    bool known = false;
    for (const MacCompanion& companion : m_model->companions())
        known = known || companion.id() == m_petID;
    if (m_shownKnown == known)
        return;
    m_shownKnown = known;
    if (!known) {
        auto* empty = new NativeEmptyState(NativeIllustrationName::focus, text("shell.choose_a_companion_first"));
        empty->setObjectName(QStringLiteral("mac.focus.empty"));
        replace(this, m_content, empty);
        return;
    }
    // The focus timer's own view is not part of the application yet: its place, and the way to the
    // companion's memories that it offers.
    QWidget* place = namedPlace(QStringLiteral("mac.focus.place"), text("r3.focus"), this);
    auto* memories = new NativeButton(text("r3.memories"), place);
    memories->setObjectName(QStringLiteral("mac.focus.memories"));
    connect(memories, &QAbstractButton::clicked, this, &MacFocusWindow::openMemories);
    auto* column = static_cast<QVBoxLayout*>(place->layout());
    column->addWidget(memories, 0, Qt::AlignCenter);
    replace(this, m_content, place);
}

MacStudioWindow::MacStudioWindow(MacAppModel& model, QWidget* parent) : QWidget(parent), m_model(&model)
{
    setObjectName(QStringLiteral("mac.studioWindow"));
    ViewEnvironment::track(this);
    setMinimumSize(minimumContentSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&model, &MacAppModel::changed, this, &MacStudioWindow::refresh);
    refresh();
}

bool MacStudioWindow::showsStudio(const MacAppModel& model)
{
    return model.authenticated() && !model.needsAgeConfirmation() && !model.needsAIDataConsent() &&
           model.user().has_value();
}

void MacStudioWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The studio's own sounds have the application to themselves.
    if (m_model && !event->spontaneous())
        m_model->stopReply();
}

void MacStudioWindow::refresh()
{
    if (!m_model)
        return;
    const bool studio = showsStudio(*m_model);
    const std::optional<QString> account = studio ? std::optional<QString>(m_model->user()->id) : std::nullopt;
    // Another account gets a fresh studio.
    if (m_content && m_shownAccount == account)
        return;
    m_shownAccount = account;
    if (!studio) {
        auto* empty =
            new NativeEmptyState(NativeIllustrationName::emptyCompanions, text("shell.choose_a_companion_first"));
        empty->setObjectName(QStringLiteral("mac.studio.empty"));
        replace(this, m_content, empty);
        return;
    }
    // The creation hub is not part of the application yet: this is its place.
    replace(this, m_content, namedPlace(QStringLiteral("mac.studio.place"), text("mac.studio.title"), this));
}

MacAuxiliaryWindows::MacAuxiliaryWindows(MacAppModel& model, std::function<void()> openMainWindow, QObject* parent)
    : QObject(parent), m_model(model), m_openMainWindow(std::move(openMainWindow))
{
}

MacAuxiliaryWindows::~MacAuxiliaryWindows()
{
    for (const QPointer<MacFocusWindow>& window : std::as_const(m_focus))
        delete window.data();
    delete m_studio.data();
}

QWidget* MacAuxiliaryWindows::open(const QString& identifier, const QString& key)
{
    QWidget* window = nullptr;
    if (identifier == QLatin1String("focus")) {
        QPointer<MacFocusWindow>& focus = m_focus[key];
        if (!focus)
            focus = new MacFocusWindow(m_model, key, m_openMainWindow);
        window = focus;
    } else if (identifier == QLatin1String("studio")) {
        if (!m_studio)
            m_studio = new MacStudioWindow(m_model);
        window = m_studio;
    }
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace palvine
