#include "PalvineMac/MainWindow/MacCompanionAvatar.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QTextBoundaryFinder>

namespace palvine {

QString MacCompanionAvatar::letter() const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

void MacCompanionAvatar::paint(QPainter& painter, QPointF topLeft, const NativeEnvironmentValues& env) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(topLeft, QSizeF(size, size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(NativeCreationStyle::blush(env.scheme));
    painter.drawEllipse(disc);
    painter.setPen(NativeCreationStyle::warmRed(env.scheme));
    painter.setFont(NativeFonts::systemFont(size * 0.42, QFont::Bold, NativeFontDesign::rounded, env.locale));
    painter.drawText(disc, Qt::AlignCenter, letter());
    painter.restore();
}

} // namespace palvine
