#include "PalvineKit/ChatCards/NativeChatSymbol.h"

namespace palvine {

NativeChatSymbol::NativeChatSymbol(const QString& symbol, double size, std::function<QColor(ColorScheme)> color,
                                   QWidget* parent)
    : NativeSymbolView(symbol, size, QSizeF(size, size), parent), m_color(std::move(color))
{
    setAccessibleName(QString());
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeChatSymbol::follow);
    follow();
}

void NativeChatSymbol::follow()
{
    setColor(m_color(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
