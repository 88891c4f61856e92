#pragma once

#include <QMainWindow>

namespace palvine {

// The application's main window.
class MacMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MacMainWindow(QWidget* parent = nullptr);

    static constexpr QSize defaultSize{1280, 820};
};

} // namespace palvine
