#pragma once

#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <functional>

namespace palvine {

// A symbol of the chat's controls whose colour follows the environment.
class NativeChatSymbol : public NativeSymbolView {
    Q_OBJECT
public:
    NativeChatSymbol(const QString& symbol, double size, std::function<QColor(ColorScheme)> color,
                     QWidget* parent = nullptr);

private:
    void follow();

    std::function<QColor(ColorScheme)> m_color;
};

} // namespace palvine
