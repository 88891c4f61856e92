#include "PalvineMac/MainWindow/MacRoomPlace.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QLinearGradient>
#include <QPainter>

namespace palvine {

MacRoomPlace::MacRoomPlace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("room.place"));
    ViewEnvironment::track(this);
}

void MacRoomPlace::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    setAccessibleName(name);
    update();
}

void MacRoomPlace::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dusk backdrop so the white header capsule reads over it, as it does over the room.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, NativeCreationStyle::duskSky());
    sky.setColorAt(0.7, NativeCreationStyle::duskEmber());
    sky.setColorAt(1, NativeCreationStyle::duskFloor());
    painter.fillRect(rect(), sky);
    painter.setPen(NativeCreationStyle::white());
    painter.setFont(NativeFonts::systemFont(34, QFont::Bold, NativeFontDesign::serif, env.locale));
    const QRectF middle(0, height() / 2.0 - 40, width(), 48);
    painter.drawText(middle, Qt::AlignCenter, m_name);
    QColor soft = NativeCreationStyle::white();
    soft.setAlphaF(0.8F);
    painter.setPen(soft);
    painter.setFont(NativeFonts::systemFont(14, QFont::Normal, NativeFontDesign::standard, env.locale));
    painter.drawText(
        middle.translated(0, 48), Qt::AlignCenter,
        NativeCopy::format(QStringLiteral("mac.room.placeholder"), {{QStringLiteral("name"), m_name}}, env.locale));
}

} // namespace palvine
