#pragma once

#include <QMainWindow>
#include <QSize>

#include <optional>

class QStackedWidget;

namespace palvine {

class MacSessionServices;

// The application's main window: the sign-in while nobody may enter, the workspace afterwards.
class MacMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MacMainWindow(MacSessionServices& services, QWidget* parent = nullptr);

    static constexpr QSize signedOutSize{880, 550};
    static constexpr QSize signedInSize{1280, 800};
    static constexpr QSize signedInMinimumSize{900, 720};

    // Whether the signed-in layout applies: a user who may enter the application.
    bool signedInLayout() const;

signals:
    // A window asked for by identifier ("main", "studio", "focus" with the companion as key).
    void windowRequested(const QString& identifier, const QString& key);

private:
    void showState();
    void applySizing(bool signedIn);

    MacSessionServices& m_services;
    QStackedWidget* m_pages;
    QWidget* m_content = nullptr;
    std::optional<bool> m_appliedSizing;
    std::optional<QSize> m_workspaceMaximum;
};

} // namespace palvine
