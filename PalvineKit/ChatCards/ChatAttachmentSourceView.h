#pragma once

#include "PalvineModels/Attachments/NativeAttachmentSource.h"
#include "Platform/Async/TaskHandle.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>

class QMediaPlayer;
class QAudioOutput;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace palvine {

class NativeButton;
class PalvineClient;

// The page behind an attachment: a memory's text, a photo the user can zoom, or a song with play
// and a position slider. Every load belongs to an epoch; a newer epoch (a retry, the application
// leaving or regaining the active phase) drops the older one's results.
class ChatAttachmentSourceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int largestPicture = 4096;

    ChatAttachmentSourceView(PalvineClient* client, QString petID, QString kind, QString sourceID,
                             QWidget* parent = nullptr);
    ~ChatAttachmentSourceView() override;

    // The content width for an available width: less 40 points, within 240 and 900.
    static int contentWidth(int available);

    QString title() const;
    bool loading() const { return m_loading; }
    bool missing() const { return m_missing; }
    bool failed() const { return m_failed; }
    const std::optional<NativeAttachmentSource>& source() const { return m_source; }
    const QImage& image() const { return m_image; }
    bool hasSong() const { return m_song != nullptr; }
    bool playing() const { return m_playing; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void retry();
    // The application entered or left the active phase.
    void setActive(bool active);
    void togglePlayback();
    QSlider* position() const { return m_position; }
    NativeButton* playButton() const { return m_play; }

signals:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void reset();
    void restart();
    void refresh();
    // Holds the song's bytes in a player, not started.
    void playSong(const QByteArray& bytes);

    QPointer<PalvineClient> m_client;
    QString m_petID;
    QString m_kind;
    QString m_sourceID;
    bool m_active = true;
    std::optional<NativeAttachmentSource> m_source;
    QImage m_image;
    std::unique_ptr<QMediaPlayer> m_song;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QBuffer> m_songBytes;
    bool m_playing = false;
    bool m_loading = false;
    bool m_missing = false;
    bool m_failed = false;
    double m_zoom = 1;
    QUuid m_loadID = QUuid::createUuid();
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    NativeButton* m_play = nullptr;
    QSlider* m_position = nullptr;
    QTimer m_tick;
    TaskHandle m_load{this};
};

} // namespace palvine
