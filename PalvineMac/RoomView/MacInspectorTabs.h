#pragma once

#include "PalvineMac/MainWindow/MacWindowContext.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace palvine {

// The inspector's segmented tab bar: one button per page on a tinted capsule, the selected one on a
// card-coloured thumb that slides to the tab chosen (no slide with reduce motion).
class MacInspectorTabs : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        MacWindowContext::InspectorTab tab;
        const char* title; // text key
        const char* symbol;
    };
    static const QList<Tab>& tabs();
    static QString identifier(MacWindowContext::InspectorTab tab);

    explicit MacInspectorTabs(MacWindowContext::InspectorTab selection, QWidget* parent = nullptr);

    MacWindowContext::InspectorTab selection() const { return m_selection; }
    // Follows the bound selection from outside; slides the thumb only on a press.
    void setSelection(MacWindowContext::InspectorTab tab);
    QAbstractButton* button(MacWindowContext::InspectorTab tab) const;
    QSize sizeHint() const override;

signals:
    void selected(palvine::MacWindowContext::InspectorTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(MacWindowContext::InspectorTab tab);
    void place();
    QRectF thumbRect() const;

    MacWindowContext::InspectorTab m_selection;
    QList<QAbstractButton*> m_buttons;
    QVariantAnimation m_slide;
};

} // namespace palvine
