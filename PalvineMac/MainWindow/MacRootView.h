#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"
#include "PalvineMac/AppModel/MacCompanion.h"
#include "PalvineMac/MainWindow/MacSidebarRow.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/MainWindow/MacWindowToolbar.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;

namespace palvine {

class MacAppModel;
class MacInboxPreviewStore;
class MacPlayPopoverRoutes;
class MacMainWindowGroup;
class MacRoomColumns;
class MacRoomHeader;
class MacSidebar;
class NativeSheetHost;
class UserDefaults;

// The content of one main window: the update notice, the start-up screen, the sign-in or the split
// view of companions and room, with the window's own context, reactions, sheets and tool routing.
class MacRootView : public QWidget {
    Q_OBJECT
public:
    enum class Content { updateRequired, startup, signIn, split };

    // `signIn` makes the sign-in view when the model asks for one.
    MacRootView(MacMainWindowGroup& group, std::function<QWidget*()> signIn = {}, QWidget* parent = nullptr,
                MacWindowContext* context = nullptr);
    ~MacRootView() override;

    static Content contentFor(bool requiresUpdate, NativeStartupPhase phase, bool authenticated, bool settled);

    MacWindowContext& context() const { return *m_context; }
    // Where the play popover's entries and actions lead in this window.
    MacPlayPopoverRoutes& playRoutes() const { return *m_playRoutes; }
    MacMainWindowGroup& group() const { return m_group; }
    Content content() const { return m_content; }
    std::optional<MacCompanion> selectedCompanion() const;
    bool showsRoom() const;
    bool inspectorShown() const;
    void setInspectorShown(bool shown);
    bool sidebarVisible() const { return m_sidebarVisible; }
    void toggleSidebar();
    QList<MacSidebarRow> sidebarRows() const;
    MacWindowToolbar::Values toolbarValues() const;
    QString titleText() const;
    double windowWidth() const { return m_windowWidth; }
    QSizeF presentingSize() const { return m_presentingSize; }
    double stageWidth() const { return m_stageWidth; }
    const QSet<QString>& readyPreparations() const { return m_readyPreparations; }
    void setPreparationReady(const QString& id, bool ready);
    bool catalogPresented() const { return m_catalogPresented; }
    void setCatalogPresented(bool presented);
    const std::optional<MacSidebarRow>& goodbye() const { return m_goodbye; }
    int tour() const;
    MacSidebar* sidebar() const { return m_sidebar; }
    MacWindowToolbar* toolbar() const { return m_toolbar; }

    // Actions of the window.
    void select(const QString& id);
    void openTool(const QString& word);
    void askCompanion(const QString& text);
    void detachTool(const QString& word);
    void toggleToolbox();
    void setToolboxShown(bool shown);
    // False when the address is not ours: nothing in the window changes then.
    bool openURL(const QString& url);
    void refreshWindow();
    // Size and full-screen rules of the window this view fills.
    void measure(QSizeF size);
    void setFullScreen(bool fullScreen);

signals:
    // A window opened by identifier ("main", "studio", "focus" with the companion as key).
    void windowRequested(const QString& identifier, const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Observed {
        std::optional<QString> userID;
        std::optional<QString> selectedID;
        std::optional<JSONValue> updateTarget;
        std::optional<QString> goodnight;
        std::optional<QString> focusMemories;
        std::optional<QString> studioCreated;
        std::optional<QUuid> notebookOpen;
        bool catalogRequest = false;
        bool inspectorVisible = false;
        int searchRequest = 0;
        bool toolboxPresented = false;
        bool inboxPresented = false;
    };

    void sync();
    void syncNow();
    void react(const Observed& before, const Observed& now, bool first);
    Observed observe() const;
    void updateGate();
    void buildSplit();
    void updateSplit();
    void updateDetail();
    void layoutDetail();
    void updateSheets();
    void carryOutTarget();
    void handleGoodnight();
    void handleNoteChat();
    void handleFocusMemories();
    void handleStudioCreated();
    void applyAppearance();
    QWidget* makeDetail(const QString& identity);
    QString detailIdentity() const;
    QWidget* makeToolboxContent();

    MacMainWindowGroup& m_group;
    MacAppModel& m_model;
    UserDefaults& m_defaults;
    std::function<QWidget*()> m_signIn;
    QPointer<MacWindowContext> m_context;
    Content m_content = Content::startup;
    std::optional<Content> m_shownContent;
    QStackedWidget* m_pages;
    QPointer<QWidget> m_page;
    QWidget* m_split = nullptr;
    MacSidebar* m_sidebar = nullptr;
    QWidget* m_detail = nullptr;
    MacRoomColumns* m_columns = nullptr;
    MacRoomHeader* m_header = nullptr;
    QWidget* m_titleRow = nullptr;
    MacWindowToolbar* m_toolbar = nullptr;
    QPointer<QWidget> m_toggle;
    QString m_detailIdentity;
    QPointer<NativeSheetHost> m_inboxSheet;
    QPointer<NativeSheetHost> m_goodbyeSheet;
    QPointer<NativeSheetHost> m_catalogueSheet;
    MacInboxPreviewStore* m_inboxPreview;
    MacPlayPopoverRoutes* m_playRoutes = nullptr;

    bool m_sidebarVisible = true;
    bool m_sidebarBeforeFullscreen = true;
    bool m_inspectorBeforeFullscreen = false;
    double m_windowWidth = 0;
    QSizeF m_presentingSize{900, 668};
    bool m_measured = false;
    double m_stageWidth = 0;
    QSet<QString> m_readyPreparations;
    bool m_catalogPresented = false;
    std::optional<QString> m_catalogTemplateID;
    std::optional<MacSidebarRow> m_goodbye;
    std::optional<MacSidebarRow> m_sharing;
    std::optional<Observed> m_observed;
    std::optional<std::optional<ColorScheme>> m_appliedScheme;
    bool m_syncing = false;
    bool m_dirty = false;
    bool m_attached = false;
    TaskHandle m_openTask{this};
    TaskHandle m_routeTask{this};
    TaskHandle m_requestTask{this};
    TaskHandle m_refreshTask{this};
};

} // namespace palvine
