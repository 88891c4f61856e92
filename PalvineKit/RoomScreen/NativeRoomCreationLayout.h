#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace palvine {

class NativeButton;

// The frame of a creation screen in the room style: a title row (with a small indicator while busy),
// a scrolling column of controls beside a scrolling preview, and a footer of capsule actions that
// stand in a row when they fit and stack otherwise.
class NativeRoomCreationLayout : public QWidget {
    Q_OBJECT
public:
    NativeRoomCreationLayout(QString title, bool busy, double controlWidth, QWidget* parent = nullptr);

    // The controls pane's width for a body `width` wide.
    static double controlsWidth(double width, bool accessibilitySize, double controlWidth);

    void addControl(QWidget* control);
    void addPreview(QWidget* preview);
    // A footer button takes the capsule look unless it keeps its own.
    void addFooter(NativeButton* button, bool ownStyle = false);
    void setBusy(bool busy);

    QWidget* controlsPane() const;
    QWidget* previewPane() const;
    QWidget* busyIndicator() const;
    // The footer buttons stand side by side now.
    bool footerInline() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Footer;
    class Indicator;
    void applyEnvironment();
    void applyWidths();

    double m_controlWidth;
    QLabel* m_title;
    Indicator* m_indicator;
    QScrollArea* m_controls;
    QVBoxLayout* m_controlsColumn;
    QScrollArea* m_preview;
    QVBoxLayout* m_previewColumn;
    Footer* m_footer;
};

} // namespace palvine
