#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace palvine {

class CompanionArrival;
class NativeArrivalCapsule;
class NativeArrivalLight;
class NativeRoomBackdrop;

// What the arrival picture is told of the room.
struct NativeRoomArrivalOptions {
    QString name;        // the companion's, put into the capsule's text
    double aspect = 1;   // width over height of the stage
    double focalX = 0.5; // the room's horizontal focus
    double standX = 0.5; // where the companion will stand
    bool night = false;
    double topInset = 0; // kept clear above the capsule
};

// The picture that covers a companion's room while it arrives: a still of the room (the plate, or the
// fallback softened), darkened at the edges under a veil that lifts once it has loaded, with the
// arrival light over it and a capsule at the top saying the companion is coming. When the arrival
// turns to revealing, the picture and the light fade out and uncover the stage. Clicks pass through.
class NativeRoomArrival : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumPixelSize = 4096;
    static constexpr int fadeMs = 800;

    NativeRoomArrival(CompanionArrival& arrival, NativeRoomArrivalOptions options, QWidget* parent = nullptr);

    // The picture of the current source is shown (else the default room picture).
    bool showsPicture() const;
    bool bright() const { return m_bright; }
    double veilOpacity() const;
    bool hasLight() const { return m_light != nullptr; }
    std::optional<QString> capsuleText() const;
    double pictureOpacity() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class PictureLayer;
    std::optional<QUrl> currentSource() const;
    bool reducingMotion() const;
    void arrivalChanged();
    void load();
    void layoutLayers();
    void updateCapsule();
    void fade(QGraphicsOpacityEffect* effect, QPropertyAnimation*& animation, double to, QEasingCurve curve);

    QPointer<CompanionArrival> m_arrival;
    NativeRoomArrivalOptions m_options;
    QImage m_image;
    std::optional<QUrl> m_imageFile;
    std::optional<QUrl> m_loadingSource;
    bool m_bright = false;
    bool m_waiting = false;
    PictureLayer* m_picture;
    NativeRoomBackdrop* m_backdrop;
    QGraphicsOpacityEffect* m_pictureOpacity;
    QPropertyAnimation* m_pictureFade = nullptr;
    NativeArrivalLight* m_light = nullptr;
    QGraphicsOpacityEffect* m_lightOpacity = nullptr;
    QPropertyAnimation* m_lightFade = nullptr;
    NativeArrivalCapsule* m_capsule = nullptr;
    QTimer m_capsuleTick;
    TaskHandle m_load{this};
};

} // namespace palvine
