#pragma once

#include "PalvineKit/Rooms/NativeMacRoom.h"
#include "PalvineKit/Rooms/NativeMacRoomCard.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

namespace palvine {

class LifeRuntime;
class PalvineClient;

// The rooms page's state and actions: the places list and its tiles, entering a room, filming a
// failed walk again and watching filming places. Every load applies its results only while it is the
// newest one, so a slower older load never overwrites a newer list.
class NativeMacRoomsSession : public QObject {
    Q_OBJECT
public:
    using Enter = std::function<QCoro::Task<void>(QString roomID)>;
    using Changed = std::function<QCoro::Task<void>()>;

    struct Inputs {
        PalvineClient* client = nullptr;
        QString petID;
        QList<NativeMacRoom> rooms;
        bool canCreate = false;
        std::optional<QString> enterBlockedMessage;
        std::optional<QString> enterNotice;
        Enter enter;
        Changed changed;
        std::function<void()> close;
        std::optional<JSONValue> seeded;
        NativeRoomsTiles seededTiles;
        // The window's warm life-script host; a fresh host per load when absent.
        LifeRuntime* runtime = nullptr;
    };

    static constexpr std::chrono::seconds pollInterval{15};

    explicit NativeMacRoomsSession(Inputs inputs, QObject* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    const JSONValue& list() const { return m_list; }
    const NativeRoomsTiles& tiles() const { return m_tiles; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& picked() const { return m_picked; }

    void reload();
    bool loading() const { return m_load.isRunning(); }
    void openRoom(const NativeMacRoom& room);
    void retryWalk(const NativeMacRoom& room);
    void pickPlace(const QString& id, const QString& name, const std::optional<QString>& thumb);
    void clearPicked();
    // The confirmation's answer: closes it; a confirmed place reloads and reports the change.
    void placeDecided(bool confirmed);
    // After a confirmed place or a repair or walk request: reloads, then reports the change.
    void refreshAfterPlace();
    // The "places" entry the confirmation of `picked` shows; none closes it.
    std::optional<JSONValue> pickedPlace() const;
    // The custom-room text, kept to its first 60 characters.
    static constexpr int customLimit = 60;
    const QString& custom() const { return m_custom; }
    void setCustom(const QString& text);
    // Asks for the trimmed custom room unless it is blank or an action runs.
    void submitCustom();
    const std::optional<QString>& creating() const { return m_creating; }
    void setCreating(std::optional<QString> creating);
    // The first `limit` user-perceived characters of `text`, and their count.
    static QString limitCharacters(const QString& text, int limit);
    static int characterCount(const QString& text);

    // Escape: clears a pick, else closes the page unless an action runs.
    void exitCommand();
    // Polls every 15 seconds while something films and the window is active.
    void setActive(bool active);

    bool anyFilming() const;
    QStringList exploreIDs() const;
    QStringList livedIDs() const;
    NativeMacRoomCard card(const NativeMacRoom& room, const QDateTime& now) const;
    QString tileName(const QString& id, const QString& fallback) const;
    // "supported": custom rooms can be made.
    bool supported() const { return m_list["supported"].boolean(); }

    // The filming keys ("scene_id|state") of the list's filming places and walks.
    static QSet<QString> filmingKeys(const JSONValue& list);
    // True when a key of `before` belongs to no item of `list` any more.
    static bool finishedFilming(const QSet<QString>& before, const JSONValue& list);

signals:
    void changed();
    // Only the custom-room text changed.
    void customChanged();

private:
    QCoro::Task<void> load(TaskRun run);
    void watchFilming();

    Inputs m_inputs;
    JSONValue m_list;
    NativeRoomsTiles m_tiles;
    QSet<QString> m_filming;
    bool m_busy = false;
    bool m_active = true;
    bool m_polling = false;
    bool m_reportChange = false;
    std::optional<QString> m_error;
    std::optional<QString> m_picked;
    QString m_custom;
    std::optional<QString> m_creating;
    TaskHandle m_action{this};
    TaskHandle m_poll{this};
    TaskHandle m_load{this}; // last: destroyed first
};

} // namespace palvine
