#include "PalvineMac/Shell/MenuBarPanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace palvine {

namespace {
constexpr int gap = 4;
} // namespace

MenuBarPanel::MenuBarPanel(MacAppModel& model, MenuBarContent::Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_content(new MenuBarContent(model, std::move(actions)))
{
    setObjectName(QStringLiteral("menubar.panel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_content);
}

QPoint MenuBarPanel::placement(const QRect& anchor, const QSize& panel, const QRect& available)
{
    int x = anchor.right() + 1 - panel.width();
    int y = anchor.bottom() + 1 + gap;
    if (y + panel.height() > available.bottom() + 1)
        y = anchor.top() - gap - panel.height();
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - panel.width()));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - panel.height()));
    return {x, y};
}

void MenuBarPanel::toggle(const QRect& anchor)
{
    if (isVisible()) {
        hide();
        return;
    }
    const QRect icon = anchor.isValid() ? anchor : QRect(QCursor::pos(), QSize(1, 1));
    QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    adjustSize();
    if (screen)
        move(placement(icon, sizeHint(), screen->availableGeometry()));
    show();
    raise();
    activateWindow();
    m_content->lineEdit()->setFocus(Qt::PopupFocusReason);
}

} // namespace palvine
