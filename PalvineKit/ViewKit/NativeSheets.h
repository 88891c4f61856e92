#pragma once

#include "PalvineKit/ViewKit/NativeLayoutMetrics.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace palvine {

class NativeButton;
class NativeText;

// The in-window overlay that shows one sheet: a dimmed backdrop over the window's content and the
// sheet centred on it. Escape and a click outside dismiss it unless the sheet blocks dismissal.
class NativeSheetHost : public QWidget {
    Q_OBJECT
public:
    // Shows `sheet` over `window` (the sheet becomes the host's child). `onDismiss` runs when the
    // user dismisses it (not when dismiss() is called by the owner).
    static NativeSheetHost* present(QWidget* window, QWidget* sheet, bool blocksDismissal = false,
                                    std::function<void()> onDismiss = {});

    QWidget* sheet() const { return m_sheet; }
    bool blocksDismissal() const { return m_blocks; }
    void setBlocksDismissal(bool blocks) { m_blocks = blocks; }
    // Removes the overlay and deletes it with its sheet.
    void dismiss();
    // Dismisses as the person would (Escape, a click outside): refused while dismissal is blocked,
    // and runs `onDismiss`.
    void userDismiss();

    static constexpr double margin = 24;

signals:
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NativeSheetHost(QWidget* window, QWidget* sheet, bool blocks, std::function<void()> onDismiss);
    void place();

    QPointer<QWidget> m_sheet;
    bool m_blocks;
    std::function<void()> m_onDismiss;
    QPointer<QWidget> m_previousFocus;
};

// The sheet layout: a fixed header band, a scrolling content region and an optional fixed footer
// bar, with optional hairlines between them; its ideal width is the width class's.
class NativeSheetFrame : public QWidget {
    Q_OBJECT
public:
    NativeSheetFrame(NativeSheetWidth width, bool dividers, bool showsFooter, QWidget* parent = nullptr);

    QVBoxLayout* headerLayout() const { return m_header; }
    QVBoxLayout* contentLayout() const { return m_content; }
    // Null when the footer is not shown.
    QHBoxLayout* footerLayout() const { return m_footer; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NativeSheetWidth m_width;
    QVBoxLayout* m_header;
    QVBoxLayout* m_content;
    QHBoxLayout* m_footer = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_footerBar = nullptr;
};

// The standard header of a sheet: the title (a heading) and a round close button.
class NativeSheetHeading : public QWidget {
    Q_OBJECT
public:
    NativeSheetHeading(const QString& title, std::function<void()> close, QWidget* parent = nullptr);
    NativeButton* closeButton() const { return m_close; }
    NativeText* titleText() const { return m_title; }

private:
    NativeText* m_title;
    NativeButton* m_close;
};

// A sheet frame headed by a sheet heading, without dividers, footer shown.
class NativeSheet : public NativeSheetFrame {
    Q_OBJECT
public:
    NativeSheet(const QString& title, NativeSheetWidth width, std::function<void()> close, QWidget* parent = nullptr);
    NativeSheetHeading* heading() const { return m_heading; }

private:
    NativeSheetHeading* m_heading;
};

} // namespace palvine
