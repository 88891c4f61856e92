#pragma once

#include "PalvineMedia/Touch/TouchMatte.h"
#include "PalvineModels/JSONValue.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;
class UserDefaults;

// What the room tells its board.
struct NativeRoomBoardOptions {
    std::optional<TouchMatte> matte; // the companion's opacity on the stage
    double aspect = 16.0 / 9;        // of the stage video
    double focalX = 0.5;
    double top = 100;    // kept clear at the top
    double bottom = 100; // kept clear at the bottom
    bool hidden = false; // the wall must stay clear for now
};

// The companion's keepsake board hung on the room's wall beside the companion, never over it: shown
// once the board feature has hung it, dragged to another spot (kept per narrow and wide rooms),
// clicked to open the board editor. The board's picture and the editor belong to the board feature:
// it fills them through setBoardPicture() and editingChanged().
class NativeRoomBoard : public QWidget {
    Q_OBJECT
public:
    // Makes the still picture of a board value, framed by the room.
    using BoardPicture = std::function<QWidget*(const JSONValue& board, QWidget* parent)>;
    static constexpr double dragThreshold = 5;

    NativeRoomBoard(PalvineClient* client, QString petID, QString kit, JSONValue decor, NativeRoomBoardOptions options,
                    UserDefaults* defaults = nullptr, QWidget* parent = nullptr);

    // "palvine.board.hung." + the account scope of the signed-in user at the service + "." + petID.
    static QString hungKey(const PalvineClient& client, const QString& petID);
    // The account scope: SHA-256 of origin, a line feed and account, as lowercase hex.
    static QString scope(const QString& account, const QString& origin);
    // The board's side for an area `width` wide.
    static double side(double width);
    static QRectF hangingArea(QSizeF area, double top, double bottom);
    // Where the companion stands in the area, grown by 8; the whole area without a usable matte.
    static QRectF subject(const std::optional<TouchMatte>& matte, QSizeF area, double aspect, double focalX);

    void setDecor(JSONValue decor);
    void setOptions(NativeRoomBoardOptions options);
    void setBoardPicture(BoardPicture picture);

    bool hung() const { return m_hung; }
    const QString& key() const { return m_key; }
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    std::optional<QPointF> preferredPoint() const { return m_point; }
    // The square the board is drawn in; none while it is not shown.
    std::optional<QRectF> placed() const { return m_placed; }
    QAbstractButton* boardButton() const;

signals:
    void editingChanged(bool editing);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class BoardButton;
    JSONValue board() const;
    QString spotKey() const;
    void readHung();
    void restoreSpot();
    void relayout();
    void dragMoved(QPointF translation);
    void dragEnded();

    PalvineClient* m_client;
    QString m_petID;
    QString m_kit;
    JSONValue m_decor;
    NativeRoomBoardOptions m_options;
    UserDefaults* m_defaults;
    BoardPicture m_picture;
    bool m_hung = false;
    QString m_key;
    std::optional<JSONValue> m_latest;
    bool m_editing = false;
    std::optional<QPointF> m_point;
    std::optional<QPointF> m_dragOrigin;
    std::optional<QRectF> m_placed;
    QString m_restoredFor;
    BoardButton* m_button;
    QPointer<QWidget> m_pictureView;
};

} // namespace palvine
