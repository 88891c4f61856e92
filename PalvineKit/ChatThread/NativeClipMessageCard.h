#pragma once

#include "PalvineKit/ChatThread/NativeClipPlayer.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Media/NativeResolvedMedia.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <optional>

class QAbstractButton;

namespace palvine {

class NativeInlineFailure;

// A video clip attached to a message: a poster with a play badge and the clip's length, an optional
// title, and a notice with a retry when opening fails. Choosing the poster leases the clip's local
// file through the media resolver and plays it in a sheet; the lease ends when the sheet closes, the
// card leaves the screen or the media account changes, and late results are dropped.
class NativeClipMessageCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int posterHeight = 128;
    static constexpr int idealWidth = 280;

    explicit NativeClipMessageCard(JSONValue attachment, QWidget* parent = nullptr);
    ~NativeClipMessageCard() override;

    // A "video", "video_card" or "clip" with a non-empty "url".
    static bool accepts(const JSONValue& attachment);
    // "m:ss" of "duration_ms", negative or non-numeric as 0.
    static QString durationText(const JSONValue& attachment);

    QAbstractButton* poster() const { return m_poster; }
    bool opening() const { return m_opening; }
    bool failed() const { return m_failed; }
    bool showing() const { return m_sheet != nullptr; }
    bool holdsLease() const { return m_lease.has_value(); }
    NativeClipPlayer* player() const { return m_player; }
    QSize sizeHint() const override;
    // The clip's address when the account route may fetch it.
    std::optional<QUrl> clipURL() const;
    void open();
    void close();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QUrl> mediaURL(const QString& text) const;
    void followEnvironment();
    void present(NativeResolvedMedia lease);
    void refresh();

    JSONValue m_attachment;
    QAbstractButton* m_poster = nullptr;
    NativeInlineFailure* m_failure = nullptr;
    QPointer<NativeSheetHost> m_sheet;
    QPointer<NativeClipPlayer> m_player;
    std::optional<NativeResolvedMedia> m_lease;
    QString m_account;
    std::optional<QString> m_coverKey;
    QUuid m_epoch = QUuid::createUuid();
    bool m_opening = false;
    bool m_failed = false;
    TaskHandle m_open{this};
};

} // namespace palvine
