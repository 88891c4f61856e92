#include "PalvineKit/Notifications/NativePersonAvatar.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QPainter>

namespace palvine {

NativePersonAvatar::NativePersonAvatar(double size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(qRound(size), qRound(size));
    ViewEnvironment::track(this);
}

void NativePersonAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto env = ViewEnvironment::values(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NativeCreationStyle::softFill(env.scheme));
    painter.drawEllipse(rect());
    const QRectF glyph = QRectF(rect()).adjusted(width() / 4.0, height() / 4.0, -width() / 4.0, -height() / 4.0);
    NativeSymbols::paint(painter, QStringLiteral("person"), glyph, NativeCreationStyle::mutedInk(env.scheme));
}

} // namespace palvine
