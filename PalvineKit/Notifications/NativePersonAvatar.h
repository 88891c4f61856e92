#pragma once

#include <QWidget>

namespace palvine {

// The avatar of an inbox row without a known companion: the person symbol on the soft fill.
class NativePersonAvatar : public QWidget {
public:
    explicit NativePersonAvatar(double size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace palvine
