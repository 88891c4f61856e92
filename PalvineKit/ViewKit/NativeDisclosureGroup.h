#pragma once

#include <QColor>
#include <QPropertyAnimation>
#include <QWidget>

class QVBoxLayout;

namespace palvine {

class NativeButton;

// A disclosure group in the trailing disclosure style: a header row (tinted icon tile, title,
// chevron at the trailing end) that expands or collapses the content below it over 0.2 s (at once
// with reduce motion).
class NativeDisclosureGroup : public QWidget {
    Q_OBJECT
public:
    NativeDisclosureGroup(const QString& title, const QString& symbol, const QColor& tint, QWidget* content,
                          QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    NativeButton* header() const { return m_header; }
    bool animating() const { return m_animation.state() == QAbstractAnimation::Running; }

signals:
    void expandedChanged(bool expanded);

private:
    bool m_expanded = false;
    NativeButton* m_header;
    QWidget* m_holder;
    QPropertyAnimation m_animation;
};

} // namespace palvine
