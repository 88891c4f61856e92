#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class QSlider;

namespace palvine {

class GstSlotPlayer;
class NativeButton;

// Plays one local clip: the picture fitted in the view, a play/pause button and a position slider
// that seeks. It plays once from the start when shown and stops when hidden.
class NativeClipPlayer : public QWidget {
    Q_OBJECT
public:
    explicit NativeClipPlayer(const QString& file, QWidget* parent = nullptr);
    ~NativeClipPlayer() override;

    GstSlotPlayer& player() const { return *m_player; }
    NativeButton* playButton() const { return m_play; }
    QSlider* position() const { return m_position; }
    void togglePlayback();
    void pause();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    QRect picture() const;

    std::unique_ptr<GstSlotPlayer> m_player;
    NativeButton* m_play;
    QSlider* m_position;
    QTimer m_tick;
    bool m_ended = false;
};

} // namespace palvine
