#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace palvine {

class MacToolbarButton;
class NativePopover;

// The row of grouped window controls: play, rooms, toolbox, desktop, messages, conversation, refresh
// and, while the companion travels, call home. Holds no model; the root view hands it values and actions.
class MacWindowToolbar : public QWidget {
    Q_OBJECT
public:
    struct Values {
        bool compact = false;
        bool showsCompanion = false;
        bool showsConversation = false;
        bool desktopAvailable = false;
        bool playPresented = false;
        bool playAvailable = false;
        int unread = 0;
        bool toolboxGlows = false;
        bool toolboxPresented = false;
        bool toolboxAvailable = false;
        bool callHome = false;
        QString callHomeTitle;
        bool operator==(const Values&) const = default;
    };
    using PopoverContent = std::function<QWidget*(std::function<void()> close)>;
    struct Actions {
        std::function<void(bool)> setPlayPresented;
        // The play popover's content, shown while play is presented and available.
        PopoverContent playContent;
        std::function<void()> rooms;
        std::function<void()> desktop;
        PopoverContent desktopContent;
        std::function<void()> events;
        PopoverContent eventsContent;
        std::function<void()> conversation;
        std::function<void()> toolbox;
        std::function<void()> callHome;
        std::function<void()> refresh;
    };

    MacWindowToolbar(Actions actions, QWidget* parent = nullptr);

    void setValues(const Values& values);
    const Values& values() const { return m_values; }
    bool desktopPresented() const { return m_desktopPresented; }
    bool eventsPresented() const { return m_eventsPresented; }
    MacToolbarButton* control(const QString& identifier) const;
    NativePopover* playPopover() const;

signals:
    // The controls changed: the host places the row again.
    void rebuilt();

private:
    void rebuild();
    MacToolbarButton* addControl(class MacToolbarPanel* panel, const QString& identifier, const QString& title,
                                 const QString& symbol, bool on, int badge, std::function<void()> action);
    void syncPlayPopover();
    void toggleDesktop();
    void toggleEvents();
    void showPopover(QPointer<NativePopover>& popover, bool& presented, const PopoverContent& content,
                     const QString& anchor);

    Actions m_actions;
    Values m_values;
    bool m_built = false;
    bool m_desktopPresented = false;
    bool m_eventsPresented = false;
    QPointer<NativePopover> m_desktopPopover;
    QPointer<NativePopover> m_eventsPopover;
    QPointer<NativePopover> m_playPopover;
    QHBoxLayout* m_layout;
};

} // namespace palvine
