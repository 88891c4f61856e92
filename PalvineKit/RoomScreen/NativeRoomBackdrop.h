#pragma once

#include "PalvineTransport/Media/NativeMediaResolver.h"

#include <QList>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace palvine {

class NativeFocusImage;

// The still picture behind a companion's room: its portrait when one loads, else a picture of its room,
// else the built-in room picture (sharp) or the paper colour. While the room opens and the backdrop is
// not sharp, the picture is softened and veiled. It never takes pointer input.
class NativeRoomBackdrop : public QWidget {
    Q_OBJECT
public:
    struct Pictures {
        QList<QUrl> portraits; // most preferred first
        QList<QUrl> rooms;
        QPointF portraitFocus{0.5, 0.5};
        QPointF roomFocus{0.5, 0.5};
        // The companion's kit: the pictures are framed around the subject found in them. No subject
        // finder runs here yet, so the focus points frame them.
        std::optional<QString> subjectKit;
    };
    static constexpr double blurRadius = 12;

    // One portrait at most, softened while loading unless `sharp` (the quick build and the arrival).
    NativeRoomBackdrop(NativeMediaResolver media, QString account, std::optional<QUrl> portrait, bool loading,
                       bool sharp, QWidget* parent = nullptr);
    // The room's own backdrop: always sharp.
    NativeRoomBackdrop(NativeMediaResolver media, QString account, Pictures pictures, bool loading,
                       QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool loading() const { return m_loading; }
    bool sharp() const { return m_sharp; }
    double currentBlurRadius() const;
    double veilOpacity() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(NativeMediaResolver media, QString account);
    void applyLook();

    Pictures m_pictures;
    bool m_loading;
    bool m_sharp;
    NativeFocusImage* m_portrait = nullptr;
    QWidget* m_veil = nullptr;
};

} // namespace palvine
