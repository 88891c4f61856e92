#include "PalvineKit/ChatThread/NativeChatLayouts.h"

#include <QLayout>
#include <QWidget>

namespace palvine {

void discardLater(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        discardLater(item->widget());
        delete item;
    }
}

} // namespace palvine
