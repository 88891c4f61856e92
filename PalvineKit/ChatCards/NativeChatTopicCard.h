#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace palvine {

class NativeButton;
class NativeChatControlState;

// The topics the companion would like to talk about: a swipeable bubble with one topic per page,
// page dots, a close button per topic and a button that puts them all away. The card keeps the
// conversation's topics fresh while it is placed and checks them when the application comes back.
class NativeChatTopicCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double pageGap = 8;
    static constexpr double topicHeight = 116;

    explicit NativeChatTopicCard(NativeChatControlState* state, QWidget* parent = nullptr);
    ~NativeChatTopicCard() override;

    // The page shown: the index, lowered to the last topic.
    int currentPage() const;
    int index() const { return m_index; }
    void setIndex(int index);
    // Ends a drag with its translation and predicted end translation (points, negative to the left).
    void finishDrag(double translation, double predicted);
    QList<NativeButton*> dots() const { return m_dots; }
    // The pages' topic buttons, in list order.
    QList<NativeButton*> topicButtons() const { return m_topics; }
    QList<NativeButton*> closeButtons() const { return m_closes; }
    NativeButton* putAway() const { return m_putAway; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();

    QPointer<NativeChatControlState> m_state;
    int m_index = 0;
    double m_drag = 0;
    QWidget* m_pager;
    QWidget* m_strip;
    QHBoxLayout* m_dotRow;
    QList<QWidget*> m_pages;
    QList<NativeButton*> m_topics;
    QList<NativeButton*> m_closes;
    QList<NativeButton*> m_dots;
    NativeButton* m_putAway;
    QPointF m_pressAt;
    QPointF m_lastAt;
    QElapsedTimer m_sinceLast;
    double m_velocity = 0;
    bool m_dragging = false;
    bool m_wasActive = false;
    bool m_away = false;
};

} // namespace palvine
