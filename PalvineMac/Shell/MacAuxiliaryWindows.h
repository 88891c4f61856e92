#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace palvine {

class MacAppModel;
class NativeText;

// The focus window of one companion: its focus place, titled with the companion's name, and the way
// to that companion's memories in a main window; the empty state when the companion is not listed.
class MacFocusWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize{520, 592};

    MacFocusWindow(MacAppModel& model, QString petID, std::function<void()> openMainWindow, QWidget* parent = nullptr);

    const QString& petID() const { return m_petID; }
    static QString title(const MacAppModel& model, const QString& petID);
    // Asks a main window for the companion's memories and brings one up.
    void openMemories();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<MacAppModel> m_model;
    QString m_petID;
    std::function<void()> m_openMainWindow;
    QWidget* m_content = nullptr;
    std::optional<bool> m_shownKnown;
};

// The studio window, where a new companion is made; it takes the application's sound while open.
class MacStudioWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumContentSize{900, 640};

    explicit MacStudioWindow(MacAppModel& model, QWidget* parent = nullptr);

    // Signed in with both consents given and a user known.
    static bool showsStudio(const MacAppModel& model);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<MacAppModel> m_model;
    QWidget* m_content = nullptr;
    std::optional<QString> m_shownAccount;
    bool m_shown = false;
};

// The auxiliary windows by identifier: "focus" (one per companion) and "studio" (one).
class MacAuxiliaryWindows : public QObject {
    Q_OBJECT
public:
    MacAuxiliaryWindows(MacAppModel& model, std::function<void()> openMainWindow, QObject* parent = nullptr);
    ~MacAuxiliaryWindows() override;

    // Brings the window forward, making it first when there is none.
    QWidget* open(const QString& identifier, const QString& key);
    MacFocusWindow* focusWindow(const QString& petID) const { return m_focus.value(petID); }
    MacStudioWindow* studioWindow() const { return m_studio; }

private:
    MacAppModel& m_model;
    std::function<void()> m_openMainWindow;
    QHash<QString, QPointer<MacFocusWindow>> m_focus;
    QPointer<MacStudioWindow> m_studio;
};

} // namespace palvine
