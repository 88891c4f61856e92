#pragma once

#include "PalvineKit/Props/NativePropsSession.h"
#include "PalvineKit/Props/NativePropsShelf.h"
#include "PalvineKit/ViewKit/NativeDeferredRebuild.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace palvine {

class NativeSheetHost;

// The room inspector's props page: the gift box, the props standing in the room, the gifts put away
// and the keepsake book. The user picks a shelf and a tile and acts on it in the chosen tile's row.
// It owns its props session, loads it when shown and stops it when hidden.
class NativeMacRoomPropsView : public QWidget {
    Q_OBJECT
public:
    using Changed = NativePropsSession::Changed;
    using Shelf = NativePropsShelf::Shelf;
    using Tile = NativePropsShelf::Tile;

    NativeMacRoomPropsView(PalvineClient* client, QString petID, QString name, Changed changed,
                           QWidget* parent = nullptr);
    ~NativeMacRoomPropsView() override;

    // Where the host can open a room page by name ("board"); none where it offers none.
    void setRoomPage(std::function<void(QString)> roomPage);

    NativePropsSession* session() const { return m_session; }
    Shelf shelf() const { return m_shelf; }
    void setShelf(Shelf shelf);
    const std::optional<QString>& chosen() const { return m_chosen; }
    bool lockedNotice() const { return m_lockedNotice; }
    const QSet<QString>& failedPictures() const { return m_failedPictures; }
    int pictureAttempt() const { return m_pictureAttempt; }
    const std::optional<JSONValue>& openedGift() const { return m_openedGift; }

    // The tiles of the current shelf, made afresh from the props record.
    QList<Tile> tiles() const;
    // A tap on a tile: a locked one shows the waiting notice, a chosen one is let go, any other chosen.
    void tap(const Tile& tile);
    // The status of a prop's picture: a failure keeps its prop in failedPictures, a success removes it.
    void notePicture(bool failed, const QString& prop);
    // Shows the keepsake sheet for a gift of the book.
    void openGift(const JSONValue& gift);
    void closeGift();
    // The page's content is rebuilt on the next turn of the event loop; this builds it now (tests).
    void rebuildNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRebuild();
    void sessionChanged();
    QWidget* header();
    QWidget* picture(const QString& prop);
    QWidget* tileGrid(const QList<Tile>& tiles);
    QWidget* failureNotice();
    QWidget* book();
    QWidget* bookRow(const JSONValue& gift, bool clickable);
    QWidget* actionRow(const Tile& tile);
    QWidget* keepsakeBanner();
    QWidget* keepsakeSheet(const JSONValue& gift);
    void retryFailure();
    void startAction(std::function<QCoro::Task<void>()> action);

    NativePropsSession* m_session;
    QString m_name;
    Changed m_changed;
    std::function<void(QString)> m_roomPage;
    bool m_loads = true;
    Shelf m_shelf = Shelf::box;
    std::optional<QString> m_chosen;
    bool m_lockedNotice = false;
    QSet<QString> m_failedPictures;
    int m_pictureAttempt = 0;
    std::optional<JSONValue> m_openedGift;
    JSONValue m_lastData;
    NativeDeferredRebuild m_rebuild{this, [this] { rebuildNow(); }};
    std::optional<bool> m_titleFits;
    bool titleFits(int width) const;

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_footer = nullptr;
    QPointer<NativeSheetHost> m_sheet;
    TaskHandle m_appear{this};
    TaskHandle m_retry{this};
    TaskHandle m_action{this};
};

} // namespace palvine
