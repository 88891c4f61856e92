#pragma once

#include "PalvineKit/Props/NativePropsSession.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace palvine {

class NativeRoomNotice;

// The gifts standing in the room's scene, drawn where the props layout places them over the stage,
// with a hint when some of the room's items found no place and a notice when loading fails. It lays
// the gifts out again whenever the companion, the scene, the items, its size, the focal point or the
// hidden state change; the pictures and the hint take no clicks.
class NativeRoomGifts : public QWidget {
    Q_OBJECT
public:
    NativeRoomGifts(PalvineClient* client, QString petID, QString sceneID, JSONValue items, bool hidden, double focalX,
                    double top, double bottom, QWidget* parent = nullptr);
    ~NativeRoomGifts() override;

    // The room view hands new inputs as they change.
    void setInputs(QString sceneID, JSONValue items, bool hidden, double focalX, double top, double bottom);

    NativePropsSession* session() const { return m_session; }
    const JSONValue::Array& placed() const { return m_placed; }
    const std::optional<QString>& error() const { return m_error; }
    bool laying() const { return m_layout.isRunning(); }
    // Whether the shelf hint shows: fewer placed than the room holds.
    bool showsHint() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString request() const;
    void relayout();
    void rebuild();

    NativePropsSession* m_session;
    QString m_petID;
    QString m_sceneID;
    JSONValue m_items;
    bool m_hidden;
    double m_focalX;
    double m_top;
    double m_bottom;
    JSONValue::Array m_placed;
    std::optional<QString> m_error;
    QString m_request;
    QList<QWidget*> m_pictures;
    QWidget* m_hint = nullptr;
    QPointer<NativeRoomNotice> m_notice;
    TaskHandle m_layout{this};
};

} // namespace palvine
