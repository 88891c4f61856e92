#include "PalvineKit/ViewKit/NativePopover.h"

#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace palvine {

NativePopover::NativePopover(QWidget* content, QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    if (content)
        layout->addWidget(content);
    ViewEnvironment::track(this);
}

QPoint NativePopover::placement(const QRect& anchor, QSize size, const QRect& screen)
{
    int x = anchor.left();
    int y = anchor.bottom() + 1 + gap;
    if (y + size.height() > screen.bottom() + 1 && anchor.top() - gap - size.height() >= screen.top())
        y = anchor.top() - gap - size.height();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

void NativePopover::popup(QWidget* anchor)
{
    // The popover follows its anchor's subtree overrides (scheme, tint).
    if (anchor) {
        const NativeEnvironmentValues env = ViewEnvironment::values(anchor);
        ViewEnvironment::setForcedColorScheme(this, env.scheme);
    }
    adjustSize();
    const QRect anchorRect = anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect();
    const QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    move(placement(anchorRect, size(), screen ? screen->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14)));
    show();
}

void NativePopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NativeReadingSurface{12, false}.paintSurface(painter, QRectF(rect()), ViewEnvironment::values(this));
}

} // namespace palvine
