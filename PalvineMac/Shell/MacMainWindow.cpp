#include "PalvineMac/Shell/MacMainWindow.h"

namespace palvine {

MacMainWindow::MacMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mac.mainWindow"));
    setWindowTitle(QStringLiteral("Palvine"));
    resize(defaultSize);
}

} // namespace palvine
