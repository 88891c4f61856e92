#pragma once

#include <QWidget>

namespace palvine {

// A region of content that moves its window when dragged; the press never reaches what lies behind.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragArea(QWidget* parent = nullptr);

    // Whether the last press handed the window to the window manager to move.
    bool moveStarted() const { return m_moveStarted; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_moveStarted = false;
};

} // namespace palvine
