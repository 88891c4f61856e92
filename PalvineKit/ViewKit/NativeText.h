#pragma once

#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QColor>
#include <QLabel>
#include <functional>
#include <optional>

namespace palvine {

// A plain-text label styled by a text role; it re-reads its environment when it changes. A fixed
// foreground (or a function of the environment) replaces the role's colour.
class NativeText : public QLabel {
    Q_OBJECT
public:
    explicit NativeText(const QString& text = {}, NativeTypography typography = {}, QWidget* parent = nullptr);

    void setTypography(NativeTypography typography);
    const NativeTypography& typography() const { return m_typography; }
    // The colour of uncoloured text; without one it inherits the parent's text colour.
    void setForeground(std::function<QColor(const NativeEnvironmentValues&)> foreground);
    // Wrapped text grows in height instead of being cut.
    void setWraps(bool wraps);
    void setSelectable(bool selectable);

    // The colour the text is drawn in now.
    QColor foregroundColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyEnvironment();

    NativeTypography m_typography;
    std::function<QColor(const NativeEnvironmentValues&)> m_foreground;
};

} // namespace palvine
