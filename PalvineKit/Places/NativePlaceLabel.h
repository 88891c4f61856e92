#pragma once

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <functional>

namespace palvine {

// A plain-text label whose font and colour are functions of the environment, re-read when it changes
// (the place views' texts use sizes and designs outside the text roles).
class NativePlaceLabel : public QLabel {
    Q_OBJECT
public:
    using Font = std::function<QFont(const NativeEnvironmentValues&)>;
    using Color = std::function<QColor(const NativeEnvironmentValues&)>;

    NativePlaceLabel(const QString& text, Font font, Color color, bool wraps = false, QWidget* parent = nullptr);

    QColor foregroundColor() const { return m_color(ViewEnvironment::values(this)); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();

    Font m_font;
    Color m_color;
};

} // namespace palvine
