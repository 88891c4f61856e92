#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace palvine {

class NativeButton;

// A free-standing capsule bar for the foot of the room: the caller's microphone control, as many of
// the companion's moves as fit, a more button and, when asked for, a play button. It measures its
// controls once per change (move widths cached by id) and fits moves in order; when even the full
// fixed controls do not fit, the more and play buttons take their compact symbol forms.
class NativeRoomActionBar : public QWidget {
    Q_OBJECT
public:
    // What the bar reads of a move: its identity, its label and whether its media is ready.
    struct Move {
        QString id;
        QString title;
        bool loaded = false;
    };
    using MicrophoneFactory = std::function<QWidget*(QWidget* parent)>;

    NativeRoomActionBar(QList<Move> moves, int limit, std::function<void(QString)> perform, std::function<void()> more,
                        std::function<void()> play, bool showsPlay, const MicrophoneFactory& microphone,
                        QWidget* parent = nullptr);

    void setMoves(QList<Move> moves);
    void setLimit(int limit);
    void setShowsPlay(bool showsPlay);

    // Of the current layout: how many moves show, and whether the fixed controls are compact.
    int visibleCount() const { return m_count; }
    bool compact() const { return m_compact; }
    double fixedWidth() const { return m_fixedWidth; }
    double compactFixedWidth() const { return m_compactFixedWidth; }
    const QHash<QString, double>& widths() const { return m_widths; }
    QWidget* row() const { return m_row; }

    static constexpr int maximumWidth = 720;
    static constexpr int barHeight = 56;
    static constexpr double gap = 8;

    QSize sizeHint() const override { return {maximumWidth, barHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMoves();
    void measure();
    void relayout();

    QList<Move> m_moves;
    int m_limit;
    std::function<void(QString)> m_perform;
    bool m_showsPlay;
    QHash<QString, double> m_widths;
    double m_fixedWidth = 0;
    double m_compactFixedWidth = 0;
    int m_count = 0;
    bool m_compact = false;

    QWidget* m_row;
    QHBoxLayout* m_layout;
    QWidget* m_microphone = nullptr;
    QList<QWidget*> m_moveButtons;
    QWidget* m_moreFull;
    QWidget* m_moreCompact;
    NativeButton* m_playFull;
    NativeButton* m_playCompact;
};

} // namespace palvine
