#include "PalvineKit/ViewKit/NativeCard.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

namespace palvine {

namespace {

// A widget cannot paint outside itself, so the parent paints the shadows of its surface children
// after its own background: one filter per parent.
class ShadowHost : public QObject {
public:
    explicit ShadowHost(QWidget* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("native.shadowHost"));
        parent->installEventFilter(this);
    }
    static void attach(QWidget* parent)
    {
        // A scroll area paints its viewport through its own filter, which a direct event() would skip.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget()); area && area->viewport() == parent)
            return;
        if (!parent->findChild<ShadowHost*>(QStringLiteral("native.shadowHost"), Qt::FindDirectChildrenOnly))
            new ShadowHost(parent);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_painting)
            return false;
        auto* parent = static_cast<QWidget*>(watched);
        m_painting = true;
        static_cast<QObject*>(parent)->event(event);
        m_painting = false;
        QPainter painter(parent);
        for (QObject* child : parent->children())
            if (auto* surface = qobject_cast<NativeSurfaceView*>(child); surface && surface->isVisible())
                surface->paintShadow(painter);
        return true;
    }

private:
    bool m_painting = false;
};

} // namespace

NativeSurfaceView::NativeSurfaceView(NativeReadingSurface surface, QWidget* parent)
    : QWidget(parent), m_surface(surface)
{
    ViewEnvironment::track(this);
    attachShadow();
}

void NativeSurfaceView::attachShadow()
{
    if (parentWidget())
        ShadowHost::attach(parentWidget());
}

void NativeSurfaceView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        attachShadow();
}

void NativeSurfaceView::paintShadow(QPainter& painter) const
{
    m_surface.paintShadows(painter, QRectF(geometry()), ViewEnvironment::values(this));
}

void NativeSurfaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_surface.paintSurface(painter, QRectF(rect()), ViewEnvironment::values(this));
}

NativeUICard::NativeUICard(QWidget* parent)
    : NativeSurfaceView(NativeReadingSurface{20, true}, parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(16);
    m_layout->setContentsMargins(16, 16, 16, 16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace palvine
