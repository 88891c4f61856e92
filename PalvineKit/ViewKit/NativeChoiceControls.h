#pragma once

#include "PalvineKit/ViewKit/NativeOptions.h"

#include <QBoxLayout>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace palvine {

class NativeButton;
class NativeNavigationRow;
class NativeSheetHost;

// Picks one of a short list: up to four chips under a caption (a row when they fit, else a column);
// more than four collapse into a navigation row that opens a sheet with the full list.
class NativeChipGroup : public QWidget {
    Q_OBJECT
public:
    NativeChipGroup(const QString& title, NativeOptions options, const QString& selection = {},
                    QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);
    bool stacked() const { return m_stacked; }
    QList<NativeButton*> chips() const { return m_chips; }
    NativeNavigationRow* row() const { return m_row; }
    // The open sheet, or null.
    NativeSheetHost* sheetHost() const { return m_host; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void selectionChanged(const QString& selection);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(const QString& identifier);
    void openSheet();
    void layoutChips();
    QString titleOf(const QString& identifier) const;

    QString m_title;
    NativeOptions m_options;
    QString m_selection;
    QWidget* m_caption = nullptr;
    QList<NativeButton*> m_chips;
    NativeNavigationRow* m_row = nullptr;
    QPointer<NativeSheetHost> m_host;
    bool m_stacked = false;
};

// The small segmented picker: a rounded track, the chosen segment raised with a warm-red dot.
class NativeUISegmentedControl : public QWidget {
    Q_OBJECT
public:
    enum class Appearance { tinted, neutral };
    NativeUISegmentedControl(NativeOptions options, const QString& selection = {},
                             Appearance appearance = Appearance::neutral, bool compact = true, bool fillsWidth = false,
                             QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);

signals:
    void selectionChanged(const QString& selection);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NativeOptions m_options;
    QString m_selection;
    Appearance m_appearance;
    bool m_compact;
    QList<NativeButton*> m_segments;
};

// The full-size segmented control: equal segments on a faint capsule; the chosen one sits on a
// card-coloured pill that slides to a new choice (at once with reduce motion).
class NativeSegmentedControl : public QWidget {
    Q_OBJECT
public:
    NativeSegmentedControl(const QString& title, NativeOptions options, const QString& selection = {},
                           QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection, bool animated = false);
    // The pill's frame now (empty when nothing is selected).
    QRectF pillRect() const { return m_pill; }
    bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }

signals:
    void selectionChanged(const QString& selection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF targetPill() const;

    NativeOptions m_options;
    QString m_selection;
    QList<NativeButton*> m_segments;
    QRectF m_pill;
    QVariantAnimation m_animation;
};

// A stepper for a whole number: title, minus, the caller's formatted value, plus; clamped to a range.
// At accessibility sizes the title moves above the stepper.
class NativeNumberControl : public QWidget {
    Q_OBJECT
public:
    NativeNumberControl(const QString& title, int value, int minimum, int maximum, int step, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // The caller's text for the value; the control never formats the number itself.
    void setFormatted(const QString& formatted);
    void setValue(int value);
    NativeButton* minusButton() const { return m_minus; }
    NativeButton* plusButton() const { return m_plus; }
    bool stacked() const;
    void increment();
    void decrement();

signals:
    void valueChanged(int value);

private:
    void applyEnvironment();
    void refresh();

    QString m_title;
    int m_value;
    int m_minimum;
    int m_maximum;
    int m_step;
    NativeButton* m_minus;
    NativeButton* m_plus;
    QWidget* m_valueText;
    QWidget* m_titleText;
    QBoxLayout* m_layout;
};

} // namespace palvine
