#pragma once

#include "PalvineKit/ViewKit/NativeOptions.h"
#include "PalvineKit/ViewKit/NativePopover.h"

#include <QPointer>
#include <QWidget>

namespace palvine {

class NativeText;
class NativeToolPickerButton;

// A single-choice picker: an optional title over a trigger showing the current choice; the trigger
// opens a popover list with a check mark at the current choice. Choosing writes the selection.
class NativeToolPicker : public QWidget {
    Q_OBJECT
public:
    NativeToolPicker(const QString& title, NativeOptions options, const QString& selection, QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    // Shows `selection` without reporting it.
    void setSelection(const QString& selection);
    // The trigger's text: the chosen option's title, or the picker's title when none matches.
    QString currentTitle() const;
    NativeToolPickerButton* trigger() const { return m_trigger; }
    // The open list, while it shows.
    NativePopover* popover() const { return m_popover; }
    void openList();

signals:
    void selectionChanged(const QString& selection);

private:
    void refresh();

    QString m_title;
    NativeOptions m_options;
    QString m_selection;
    NativeToolPickerButton* m_trigger;
    QPointer<NativePopover> m_popover;
};

// One button of the picker: the secondary button's body with a leading text and a trailing symbol.
class NativeToolPickerButton : public QWidget {
    Q_OBJECT
public:
    NativeToolPickerButton(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setSymbolShown(bool shown);
    bool symbolShown() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    NativeText* m_text;
    QWidget* m_symbol;
    bool m_pressed = false;
};

} // namespace palvine
