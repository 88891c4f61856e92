#pragma once

#include "PalvineMac/Settings/SettingsView.h"

#include <QObject>
#include <QPointer>

namespace palvine {

class MacAppModel;

// The settings window of the application: one at a time, made when asked for and deleted when closed.
class MacSettingsScene : public QObject {
    Q_OBJECT
public:
    MacSettingsScene(MacAppModel& model, SettingsView::Services services, QObject* parent = nullptr);
    ~MacSettingsScene() override;

    // Brings the window forward, making it first when there is none.
    QWidget* open(std::optional<QString> tab = std::nullopt);
    QWidget* window() const { return m_window; }

    // The services of a desktop session: the XDG login item of this program and the media clear.
    static SettingsView::Services desktopServices(MacAppModel& model);
    // Takes the companion's media out of use, empties the downloaded media and reopens the companion.
    static QCoro::Task<void> clearMediaCache(MacAppModel* model);

private:
    MacAppModel& m_model;
    SettingsView::Services m_services;
    QPointer<QWidget> m_window;
};

} // namespace palvine
