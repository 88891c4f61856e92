#include "PalvineMac/MainWindow/MacToolWindows.h"

#include "PalvineKit/ViewKit/NativeWindowPlacement.h"
#include "PalvineMac/MainWindow/MacMainWindowText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace palvine {

MacToolWindowHost::MacToolWindowHost(QString key, const QString& title, QSize initialSize, QSize minimumSize,
                                     bool floating)
    : QWidget(nullptr, Qt::Tool | (floating ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())), m_key(std::move(key))
{
    setObjectName(m_key);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(title);
    setMinimumSize(minimumSize);
    resize(initialSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void MacToolWindowHost::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void MacToolWindowHost::showAt(const std::optional<QRect>& anchor)
{
    if (anchor)
        move(anchor->bottomLeft() + QPoint(0, 8));
    show();
    raise();
}

void MacToolWindowHost::attachTo(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    if (parentWidget() == window)
        return;
    const bool wasVisible = isVisible();
    const QPoint position = pos();
    setParent(window, windowFlags());
    move(position);
    if (wasVisible)
        show();
}

MacToolWindows::MacToolWindows(QObject* parent) : QObject(parent) {}

MacToolWindows::~MacToolWindows()
{
    delete m_toolbox.data();
    for (const QPointer<MacToolWindowHost>& host : std::as_const(m_pages))
        delete host.data();
    for (const QPointer<MacToolWindowHost>& host : std::as_const(m_tools))
        delete host.data();
}

void MacToolWindows::setNavigation(NativeToolboxNavigation navigation)
{
    if (m_navigation == navigation)
        return;
    m_navigation = std::move(navigation);
    emit changed();
}

void MacToolWindows::showOnNavigation(const QString& word)
{
    NativeToolboxNavigation next = m_navigation;
    next.show(word);
    setNavigation(std::move(next));
}

void MacToolWindows::back()
{
    NativeToolboxNavigation next = m_navigation;
    next.back();
    setNavigation(std::move(next));
}

std::optional<QRect> MacToolWindows::anchorRect() const
{
    if (!m_anchor || !m_anchor->window() || !m_anchor->isVisible())
        return std::nullopt;
    return QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
}

QSize MacToolWindows::toolboxSize(QSize visibleFrame)
{
    return {std::min(visibleFrame.width() - 32, 760), std::min(visibleFrame.height() - 32, 720)};
}

void MacToolWindows::showToolbox(const std::optional<QUuid>& owner, QWidget* window,
                                 const std::function<QWidget*()>& content)
{
    if (m_toolbox) {
        if (m_toolboxOwner != owner) {
            m_toolboxOwner = owner;
            m_toolbox->setContent(content());
        }
        m_toolbox->attachTo(window);
        if (m_toolbox->isVisible())
            m_toolbox->raise();
        else
            m_toolbox->showAt(anchorRect());
        emit changed();
        return;
    }
    m_toolbox =
        new MacToolWindowHost(QStringLiteral("toolbox"), localizedMacText(QStringLiteral("mac.toolbar.toolbox")),
                              QSize(760, 720), QSize(560, 420), false);
    m_toolboxOwner = owner;
    m_toolbox->setContent(content());
    QRect frame;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        frame = screen->availableGeometry();
    const std::optional<QRect> anchor = anchorRect();
    if (anchor) {
        QList<QRectF> frames;
        for (QScreen* screen : QGuiApplication::screens())
            frames.append(screen->availableGeometry());
        frame = NativeWindowPlacement::screenFrame(QRectF(*anchor), frames, QRectF(frame)).toRect();
    }
    if (frame.isValid())
        m_toolbox->resize(toolboxSize(frame.size()).expandedTo(m_toolbox->minimumSize()));
    m_toolbox->attachTo(window);
    m_toolbox->showAt(anchor);
    emit changed();
}

void MacToolWindows::hideToolbox()
{
    setNavigation(NativeToolboxNavigation::wall());
    if (m_toolbox)
        m_toolbox->hide();
    emit changed();
}

void MacToolWindows::closeToolbox(const std::optional<QUuid>& owner)
{
    if (owner && owner != m_toolboxOwner)
        return;
    closeAll();
    if (m_toolbox)
        m_toolbox->hide();
    emit changed();
}

void MacToolWindows::closeAll()
{
    for (const QPointer<MacToolWindowHost>& host : std::as_const(m_pages))
        delete host.data();
    for (const QPointer<MacToolWindowHost>& host : std::as_const(m_tools))
        delete host.data();
    m_pages.clear();
    m_tools.clear();
    setNavigation(NativeToolboxNavigation::wall());
    emit changed();
}

MacToolWindowHost* MacToolWindows::openPage(const QString& word, const QString& title,
                                            const std::function<QWidget*()>& content)
{
    if (MacToolWindowHost* existing = m_pages.value(word)) {
        existing->showAt(std::nullopt);
        return existing;
    }
    const QSize size = word == QLatin1String("trip") ? QSize(940, 820) : QSize(620, 700);
    auto* host = new MacToolWindowHost(QStringLiteral("tool.") + word, title, size, QSize(360, 420), true);
    host->setContent(content());
    m_pages.insert(word, host);
    host->showAt(anchorRect());
    host->resize(size);
    emit changed();
    return host;
}

void MacToolWindows::closePage(const QString& word)
{
    delete m_pages.take(word).data();
    emit changed();
}

MacToolWindowHost* MacToolWindows::openTool(const QString& tool, const std::function<QWidget*()>& content)
{
    if (MacToolWindowHost* existing = m_tools.value(tool)) {
        existing->showAt(std::nullopt);
        return existing;
    }
    auto* host =
        new MacToolWindowHost(QStringLiteral("tool.window.") + tool, tool, QSize(360, 420), QSize(280, 320), true);
    host->setContent(content());
    m_tools.insert(tool, host);
    host->showAt(anchorRect());
    emit changed();
    return host;
}

} // namespace palvine
