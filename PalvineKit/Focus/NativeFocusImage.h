#pragma once

#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "Platform/Async/TaskHandle.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace palvine {

// The first picture of a list of service addresses that loads, covering the view around a focus
// point; the placeholder shows until one has loaded, when none loads, and whenever the loaded picture
// belongs to another account or address than the current ones. Pictures come through the media
// resolver, decoded off the main thread at most 1600 pixels on their longer side.
class NativeFocusImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumPixelSize = 1600;

    // An address listed twice is tried once. The view takes the placeholder as its child.
    NativeFocusImage(NativeMediaResolver media, QList<QUrl> sources, QString account, QPointF focus,
                     QWidget* placeholder, QWidget* parent = nullptr);

    void setSources(QList<QUrl> sources);
    void setAccount(QString account);
    // The loaded picture is the one shown.
    bool showsPicture() const;
    const QList<QUrl>& sources() const { return m_sources; }

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Loaded {
        NativeMediaRequest request;
        QImage image;
    };
    QList<NativeMediaRequest> requests() const;
    void load();
    void present();

    NativeMediaResolver m_media;
    QList<QUrl> m_sources;
    QString m_account;
    QPointF m_focus;
    QWidget* m_placeholder;
    std::optional<Loaded> m_loaded;
    std::optional<QList<NativeMediaRequest>> m_loadedKey;
    TaskHandle m_load{this};
};

} // namespace palvine
