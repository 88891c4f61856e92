#include "PalvineKit/ViewKit/NativeNavigationStack.h"

namespace palvine {

NativeNavigationStack::NativeNavigationStack(QWidget* root, QWidget* parent) : QStackedWidget(parent)
{
    addWidget(root);
}

void NativeNavigationStack::push(QWidget* page)
{
    setCurrentIndex(addWidget(page));
    page->setFocus(Qt::OtherFocusReason);
    emit pathChanged(depth());
}

bool NativeNavigationStack::pop()
{
    if (count() <= 1)
        return false;
    QWidget* page = widget(count() - 1);
    removeWidget(page);
    page->deleteLater();
    setCurrentIndex(count() - 1);
    emit pathChanged(depth());
    return true;
}

void NativeNavigationStack::popToRoot()
{
    while (pop()) {
    }
}

} // namespace palvine
