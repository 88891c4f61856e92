#pragma once

#include "PalvineKit/Rooms/NativePlaySheetEntry.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace palvine {

// Where a route word of the main window's play popover leads in that window.
struct MacPlayRoute {
    enum class Kind { playTray, tool, destination, roomPage };
    Kind kind = Kind::roomPage;
    QString word;
    MacWindowContext::Destination destination = MacWindowContext::Destination::companions;
    bool operator==(const MacPlayRoute&) const = default;
};

// The play popover's side of a main window: the route table of the catalogue's actions, and the
// chosen entry that runs only once the popover has closed and only if the account, the companion
// and the scene it was chosen for are still the window's.
class MacPlayPopoverRoutes : public QObject {
    Q_OBJECT
public:
    // What the window is showing now, and its actions; read on each use.
    struct Window {
        std::function<bool()> showsRoom;
        std::function<std::optional<QString>()> accountID;
        std::function<std::optional<QString>()> selectedID;
        std::function<QString()> sceneID;
        std::function<void(QString)> openTool;
        std::function<void()> openSettings;
    };

    MacPlayPopoverRoutes(MacWindowContext& context, Window window, QObject* parent = nullptr);

    static MacPlayRoute route(const QString& word);

    // The catalogue's actions in this window.
    void openPlayRoute(const QString& word);
    void photo();
    void conversation();
    void memories();
    void voiceCall();
    void settings();

    void choosePlayEntry(const NativePlaySheetEntry& entry);
    // The popover has closed (also run when the window's play surface closes).
    void runPendingPlay();
    // The window's play key changed: the waiting entry is dropped.
    void clearPendingPlay() { m_pending.reset(); }
    bool hasPendingPlay() const { return m_pending.has_value(); }

private:
    struct PendingPlay {
        std::optional<QString> account;
        std::optional<QString> pet;
        QString scene;
        std::function<void()> run;
    };

    QPointer<MacWindowContext> m_context;
    Window m_window;
    std::optional<PendingPlay> m_pending;
    bool m_playPresented;
};

} // namespace palvine
