#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QObject>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

namespace palvine {

class PalvineClient;

// The scenes page's state and actions: the companion's scene tasks (places the service draws, then
// films), drawing a new place, the task actions and entering a ready place. Loads poll every 8 seconds
// while a task is drawing or filming and the window is active.
class NativeScenesSession : public QObject {
    Q_OBJECT
public:
    using VisitRoom = std::function<QCoro::Task<void>(QString sceneID)>;
    using Changed = std::function<QCoro::Task<void>()>;

    static constexpr std::chrono::seconds pollInterval{8};
    static constexpr qsizetype maximumPlaceLength = 200; // UTF-16 code units

    NativeScenesSession(PalvineClient* client, QString petID, VisitRoom visitRoom, Changed changed,
                        QObject* parent = nullptr);

    const JSONValue& value() const { return m_value; }
    const std::optional<QString>& error() const { return m_error; }
    bool busy() const { return m_busy; }
    bool drawing() const { return m_draw.isRunning(); }
    bool canVisit() const { return static_cast<bool>(m_visitRoom); }
    bool supported() const;
    bool drawingActive() const;

    void load();
    // True for a text that is not blank and holds at most 200 UTF-16 code units.
    static bool canDraw(const QString& place);
    void draw(const QString& place);
    // "confirm" (with the plate's "sha256"), "reroll" or "retry" for one task.
    void perform(const QString& action, const JSONValue& task, std::optional<QString> plate = std::nullopt);
    void enter(const JSONValue& task);
    void setActive(bool active);

signals:
    void changed();

private:
    void watch();

    PalvineClient* m_client;
    QString m_petID;
    VisitRoom m_visitRoom;
    Changed m_changed;
    JSONValue m_value;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_active = true;
    bool m_polling = false;
    TaskHandle m_poll{this};
    TaskHandle m_action{this};
    TaskHandle m_draw{this};
    TaskHandle m_load{this};
};

} // namespace palvine
