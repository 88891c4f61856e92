#pragma once

#include "PalvineMedia/Touch/TouchMatte.h"
#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "Platform/Async/CancellationToken.h"

#include <QObject>
#include <QRectF>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class PalvineClient;

// The props of one companion's room: the service's props record, the room and its scene, the spots
// where props can stand, the chosen spot and the gift event the service has not confirmed yet. Every
// screen that shows props owns one. Work remembers the epoch it started in and applies nothing once
// leave() has renewed it; `busy` keeps loads and changes from overlapping.
class NativePropsSession : public QObject {
    Q_OBJECT
public:
    using Changed = std::function<QCoro::Task<void>()>;

    NativePropsSession(PalvineClient* client, QString petID, QObject* parent = nullptr);
    ~NativePropsSession() override;

    PalvineClient* client() const { return m_client; }
    const QString& petID() const { return m_petID; }
    const JSONValue& data() const { return m_data; }
    const QString& room() const { return m_room; }
    const std::optional<ClientScene>& scene() const { return m_scene; }
    const std::optional<TouchMatte>& matte() const { return m_matte; }
    const JSONValue::Array& spots() const { return m_spots; }
    const QString& spot() const { return m_spot; }
    bool enabled() const { return m_enabled; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    bool loadFailed() const { return m_loadFailed; }
    const JSONValue& pending() const { return m_pending; }

    // Setting the value it holds notifies no one.
    void setSpot(const QString& spot);

    // Reloads everything; true when the new state was applied. With `reportingErrors` only transient
    // failures leave a notice (and are logged); without, every failure does.
    QCoro::Task<bool> load(bool reportingErrors);
    // The screen went away: running work stops applying its results and `busy` clears.
    void leave();
    // The page's name for leave().
    void stop() { leave(); }

    // A prop's display name: its definition's name in the current language, else in English, else the
    // text of "space.props.names.<id>", else the text of "b2.gift".
    QString displayName(const QString& propID) const;

    // Gives a prop (or places an owned gift) at the chosen spot.
    QCoro::Task<void> place(QString propID, std::optional<QString> giftID, Changed changed);
    // Sends the pending gift event again, unchanged.
    QCoro::Task<void> retryPending(Changed changed);
    // Moves a placed gift to a spot of the room, or stores it away without one.
    QCoro::Task<void> move(JSONValue item, std::optional<QString> spot, Changed changed);

    // Where the spots and placed gifts stand in a view of the scene; null without a matte or scene or
    // for an empty view.
    QCoro::Task<JSONValue> propsLayout(QMap<QString, double> aspects, double width, double height, double focalX,
                                       double top, double bottom);
    // The scene's drawn rectangle in a view that it fills, keeping `focalX` centred where it can.
    static QRectF sceneFrame(double sceneWidth, double sceneHeight, double width, double height, double focalX);

    // The notice worth showing for a failure the room can get past by itself; none for permanent ones.
    static std::optional<QString> transientFailureMessage(std::exception_ptr error);
    // The device's offset from UTC in whole minutes west (negative east of Greenwich).
    static qint64 minutesWest();

signals:
    void changed();

private:
    QCoro::Task<void> commit(JSONValue event, Changed changed);
    void setBusy(bool busy);
    void setError(std::optional<QString> error);

    PalvineClient* m_client;
    QString m_petID;
    JSONValue m_data;
    QString m_room;
    std::optional<ClientScene> m_scene;
    std::optional<TouchMatte> m_matte;
    JSONValue::Array m_spots;
    bool m_enabled = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_loadFailed = false;
    QString m_spot;
    JSONValue m_pending;
    QUuid m_epoch = QUuid::createUuid();
    CancellationSource m_cancel;
    std::unique_ptr<LifeRuntime> m_runtime;
};

} // namespace palvine
