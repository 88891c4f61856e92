#include "PalvineKit/RoomScreen/NativeRoomToast.h"

#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

NativeRoomToast::NativeRoomToast(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("room.toast"));
    auto* column = new QVBoxLayout(this);
    const int m = static_cast<int>(shadowMargin);
    column->setContentsMargins(12 + m, 12, 12 + m, 12 + m);
    column->setSpacing(0);
    if (m_content)
        column->addWidget(m_content);
    setMaximumWidth(static_cast<int>(widthLimit) + 2 * m);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ViewEnvironment::track(this);
}

QRectF NativeRoomToast::surfaceRect() const
{
    return QRectF(rect()).adjusted(shadowMargin, 0, -shadowMargin, -shadowMargin);
}

int NativeRoomToast::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(std::min(width, maximumWidth()));
}

void NativeRoomToast::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Wrapped content grows the toast instead of being cut.
    setMinimumHeight(heightForWidth(width()));
}

void NativeRoomToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NativeReadingSurface{20, true}.paint(painter, surfaceRect(), ViewEnvironment::values(this));
}

} // namespace palvine
