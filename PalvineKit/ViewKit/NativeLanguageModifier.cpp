#include "PalvineKit/ViewKit/NativeLanguageModifier.h"

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QWidget>

namespace palvine {

void NativeLanguageModifier::apply(QWidget* view, std::function<void()> retranslate)
{
    QObject::connect(&ViewEnvironment::shared(), &ViewEnvironment::localeChanged, view,
                     [view, retranslate = std::move(retranslate)] {
                         retranslate();
                         view->updateGeometry();
                         view->update();
                     });
}

void NativeLanguageModifier::applyNow(QWidget* view, const std::function<void()>& retranslate)
{
    retranslate();
    apply(view, retranslate);
}

} // namespace palvine
