#pragma once

#include "PalvineModels/JSONValue.h"

#include <QWidget>
#include <optional>

namespace palvine {

// The thin bar of how far a place's filming has got, read from its row of the places list.
class NativeRoomProgress : public QWidget {
    Q_OBJECT
public:
    explicit NativeRoomProgress(JSONValue row, QWidget* parent = nullptr);

    // "filmed" "ready" / "total", kept within 0...1; none without a total above 0.
    static std::optional<double> fraction(const JSONValue& row);
    // "66%", or the preparing text without a fraction.
    static QString accessibilityValue(const JSONValue& row);

    QSize sizeHint() const override { return {120, 5}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    JSONValue m_row;
};

} // namespace palvine
