#pragma once

namespace palvine {

// What assistive technologies see of the kit's drawn controls: a toggle is an ordinary switch (a
// check box) named by its label with its value; a segmented control is a list of tabs named by its
// title whose chosen segment is selected. Installed once, by the first such control.
class NativeAccessibility {
public:
    NativeAccessibility() = delete;

    static void install();
};

} // namespace palvine
