#include "PalvineMac/MainWindow/MacRootView.h"

#include "PalvineKit/Notifications/MacInboxPreview.h"
#include "PalvineKit/Notifications/MacInboxPreviewStore.h"
#include "PalvineKit/Notifications/MacInboxView.h"
#include "PalvineKit/Shared/NativeFirstCompanionIntro.h"
#include "PalvineKit/Shared/NativeGoodbyeView.h"
#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeStages.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeWindowTitleBarActions.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacCompanionAvatar.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/MainWindow/MacMainWindowRules.h"
#include "PalvineMac/MainWindow/MacMainWindowText.h"
#include "PalvineMac/MainWindow/MacMemoriesView.h"
#include "PalvineMac/MainWindow/MacPlayPopoverContent.h"
#include "PalvineMac/MainWindow/MacPlayPopoverRoutes.h"
#include "PalvineMac/MainWindow/MacRoomColumns.h"
#include "PalvineMac/MainWindow/MacRouting.h"
#include "PalvineMac/MainWindow/MacSidebar.h"
#include "PalvineMac/MainWindow/MacToolWindows.h"
#include "PalvineMac/MainWindow/MacToolbarPieces.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/MacRoomInspector.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomInspectorPages.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/UserDefaults.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace palvine {

namespace {

constexpr int titleRowHeight = 56;

std::optional<QString> userIDOf(const MacAppModel& model)
{
    return model.user() ? std::optional<QString>(model.user()->id) : std::nullopt;
}

std::optional<MacCompanion> companionWithID(const MacAppModel& model, const QString& id)
{
    for (const MacCompanion& companion : model.companions()) {
        if (companion.id() == id)
            return companion;
    }
    return std::nullopt;
}

std::optional<QUrl> coverOf(const MacAppModel& model, const CompanionSummary& summary)
{
    if (!summary.template_)
        return std::nullopt;
    return CatalogMediaURL::resolve(summary.template_->coverUrl, model.configuration().baseURL);
}

// A place named for a page another part of the application shows here.
QWidget* namedPlace(const QString& name, const QString& title, QWidget* parent)
{
    auto* place = new QWidget(parent);
    place->setObjectName(name);
    auto* layout = new QVBoxLayout(place);
    auto* text = new NativeText(NativeCopy::format(QStringLiteral("mac.destination.placeholder"),
                                                   {{QStringLiteral("title"), title}}, NativeCopy::locale()),
                                NativeTypography(NativeTextRole::headline), place);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1, Qt::AlignCenter);
    return place;
}

// A sheet at the size the window's rules give it; the sheet host keeps it inside the window.
class SizedSheet : public QWidget {
public:
    SizedSheet(QWidget* content, MacMainWindowRules::SheetFrame frame) : m_frame(frame)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    QSize sizeHint() const override
    {
        const QSize content = layout()->sizeHint();
        return {m_frame.width ? int(*m_frame.width) : content.width(), int(m_frame.height)};
    }

private:
    MacMainWindowRules::SheetFrame m_frame;
};

} // namespace

MacRootView::MacRootView(MacMainWindowGroup& group, std::function<QWidget*()> signIn, QWidget* parent,
                         MacWindowContext* context)
    : QWidget(parent), m_group(group), m_model(group.model()), m_defaults(UserDefaults::standard()),
      m_signIn(std::move(signIn)), m_context(context ? context : new MacWindowContext(this)),
      m_pages(new QStackedWidget(this)), m_inboxPreview(new MacInboxPreviewStore(this))
{
    setObjectName(QStringLiteral("mac.root"));
    MacPlayPopoverRoutes::Window playWindow;
    playWindow.showsRoom = [this] { return showsRoom(); };
    playWindow.accountID = [this] { return m_context->accountID(); };
    playWindow.selectedID = [this] { return m_model.selectedID(); };
    playWindow.sceneID = [this] { return m_model.roomEngine().currentSceneID(); };
    playWindow.openTool = [this](const QString& word) { openTool(word); };
    m_playRoutes = new MacPlayPopoverRoutes(*m_context, std::move(playWindow), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    ViewEnvironment::track(this);
    connect(&m_model, &MacAppModel::changed, this, &MacRootView::sync);
    connect(m_context, &MacWindowContext::changed, this, &MacRootView::sync);
    connect(&m_group, &MacMainWindowGroup::changed, this, &MacRootView::sync);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("appearance") || key == QLatin1String("palvine.mac.tour"))
            sync();
    });
    sync();
}

MacRootView::~MacRootView()
{
    m_group.detach(this);
    m_group.toolWindows().closeToolbox(m_context->id());
}

MacRootView::Content MacRootView::contentFor(bool requiresUpdate, NativeStartupPhase phase, bool authenticated,
                                             bool settled)
{
    if (requiresUpdate)
        return Content::updateRequired;
    if (phase != NativeStartupPhase::ready)
        return Content::startup;
    if (authenticated && settled)
        return Content::split;
    return Content::signIn;
}

std::optional<MacCompanion> MacRootView::selectedCompanion() const
{
    if (!m_model.selectedID())
        return std::nullopt;
    return companionWithID(m_model, *m_model.selectedID());
}

bool MacRootView::showsRoom() const
{
    if (m_context->destination() != MacWindowContext::Destination::companions)
        return false;
    const std::optional<MacCompanion> selected = selectedCompanion();
    return selected && !selected->value.needsPreparation();
}

bool MacRootView::inspectorShown() const
{
    return MacMainWindowRules::inspectorShown(showsRoom(), m_context->inspectorVisible());
}

void MacRootView::setInspectorShown(bool shown)
{
    if (showsRoom())
        m_context->setInspectorVisible(shown);
}

void MacRootView::toggleSidebar()
{
    m_sidebarVisible = !m_sidebarVisible;
    sync();
}

int MacRootView::tour() const
{
    return int(m_defaults.integerValue(QStringLiteral("palvine.mac.tour")).value_or(0));
}

void MacRootView::setPreparationReady(const QString& id, bool ready)
{
    if (ready)
        m_readyPreparations.insert(id);
    else
        m_readyPreparations.remove(id);
    sync();
}

void MacRootView::setCatalogPresented(bool presented)
{
    if (m_catalogPresented == presented)
        return;
    m_catalogPresented = presented;
    if (!presented) {
        // The template and family are one-shot: the next opening starts without them.
        m_catalogTemplateID.reset();
        m_model.setCatalogFamily(std::nullopt);
    }
    sync();
}

QList<MacSidebarRow> MacRootView::sidebarRows() const
{
    QList<MacSidebarRow> rows;
    const QString locale = NativeCopy::locale();
    for (const MacCompanion& companion : m_model.companions()) {
        rows.append(MacSidebarRow::make(companion.value, m_model.configuration().baseURL,
                                        m_readyPreparations.contains(companion.id()), 0, locale));
    }
    return rows;
}

MacWindowToolbar::Values MacRootView::toolbarValues() const
{
    MacWindowToolbar::Values values;
    const bool room = showsRoom();
    values.compact = MacMainWindowRules::compact(m_stageWidth);
    values.showsCompanion =
        m_context->destination() == MacWindowContext::Destination::companions && m_model.selectedID().has_value();
    values.showsConversation = room;
    // The desktop companion is not part of this application yet, so its control stays away.
    values.desktopAvailable = false;
    values.playPresented = m_context->playPresented();
    values.playAvailable = room;
    values.unread = 0;
    values.toolboxGlows = tour() == 2;
    values.toolboxPresented = m_context->toolboxPresented();
    values.toolboxAvailable = room && m_model.selectedID().has_value();
    const std::optional<CompanionDetail>& detail = m_model.detail();
    values.callHome = room && detail && !detail->pet.settings[QStringLiteral("trip")].isNull();
    values.callHomeTitle =
        NativeCopy::format(QStringLiteral("trip_card.call_home"),
                           {{QStringLiteral("name"), m_model.selectedCompanionName()}}, NativeCopy::locale());
    return values;
}

QString MacRootView::titleText() const
{
    switch (m_context->destination()) {
    case MacWindowContext::Destination::companions:
        return m_model.selectedCompanionName();
    case MacWindowContext::Destination::plaza:
        return NativeCopy::text(QStringLiteral("plaza.title"), NativeCopy::locale());
    default:
        return MacWindowContext::destinationTitle(m_context->destination());
    }
}

void MacRootView::sync()
{
    if (m_syncing) {
        m_dirty = true;
        return;
    }
    m_syncing = true;
    int rounds = 0;
    do {
        m_dirty = false;
        syncNow();
    } while (m_dirty && ++rounds < 8);
    m_syncing = false;
}

void MacRootView::syncNow()
{
    applyAppearance();
    updateGate();
    if (m_attached) {
        const Observed now = observe();
        const bool first = !m_observed;
        const Observed before = m_observed.value_or(now);
        m_observed = now;
        react(before, now, first);
    }
    if (m_content == Content::split)
        updateSplit();
    updateSheets();
}

MacRootView::Observed MacRootView::observe() const
{
    Observed now;
    now.userID = userIDOf(m_model);
    now.selectedID = m_model.selectedID();
    now.updateTarget = m_group.updateTarget();
    now.goodnight = m_model.goodnightRequest();
    now.focusMemories = m_model.focusMemoriesRequest();
    now.studioCreated = m_model.studioCreatedRequest();
    now.notebookOpen = m_group.notebookOpenRequest();
    now.catalogRequest = m_model.catalogRequest();
    now.inspectorVisible = m_context->inspectorVisible();
    now.searchRequest = m_context->searchRequest();
    now.toolboxPresented = m_context->toolboxPresented();
    now.inboxPresented = m_context->inboxPresented();
    return now;
}

void MacRootView::react(const Observed& before, const Observed& now, bool first)
{
    const bool accountChanged = !first && before.userID != now.userID;
    const bool selectionChanged = !first && before.selectedID != now.selectedID;
    if (accountChanged) {
        m_readyPreparations.clear();
        m_context->setAccount(now.userID);
        m_context->setInspectorVisible(m_windowWidth >= MacMainWindowRules::inspectorThreshold);
        m_catalogPresented = false;
        m_catalogTemplateID.reset();
        m_goodbye.reset();
        m_sharing.reset();
    }
    if (now.updateTarget && (first || before.updateTarget != now.updateTarget))
        carryOutTarget();
    // A request waiting for its companion is looked at again whenever the selection moves.
    if (now.goodnight && (first || before.goodnight != now.goodnight || selectionChanged))
        handleGoodnight();
    if (now.focusMemories && (first || before.focusMemories != now.focusMemories))
        handleFocusMemories();
    if (m_group.noteChatRequest())
        handleNoteChat();
    if (now.studioCreated && (first || before.studioCreated != now.studioCreated))
        handleStudioCreated();
    if (!first && now.notebookOpen && before.notebookOpen != now.notebookOpen)
        openTool(QStringLiteral("notebook"));
    if (!first && now.catalogRequest && !before.catalogRequest) {
        m_model.setCatalogRequest(false);
        m_catalogPresented = true;
    }
    if (!first && now.searchRequest != before.searchRequest && !m_context->isFullscreen())
        m_sidebarVisible = true;
    if (!first && now.toolboxPresented != before.toolboxPresented)
        setToolboxShown(now.toolboxPresented);
    if (selectionChanged) {
        m_group.toolWindows().closeAll();
        m_playRoutes->clearPendingPlay();
        m_context->setPlayPresented(false);
    }
}

void MacRootView::applyAppearance()
{
    const std::optional<ColorScheme> scheme =
        MacMainWindowRules::appearance(m_defaults.stringValue(QStringLiteral("appearance")).value_or(QString()));
    if (m_appliedScheme && *m_appliedScheme == scheme)
        return;
    m_appliedScheme = scheme;
    ViewEnvironment::setForcedColorScheme(this, scheme);
}

void MacRootView::updateGate()
{
    m_content = contentFor(m_model.requiresUpdate(), m_model.startupPhase(), m_model.authenticated(),
                           m_model.signedInAndSettled());
    const std::optional<QString> user = userIDOf(m_model);
    const QString identity = m_content == Content::signIn ? user.value_or(QString()) : QString();
    if (m_shownContent == m_content && (m_content != Content::signIn || m_page->property("identity") == identity))
        return;
    m_shownContent = m_content;
    QWidget* next = nullptr;
    switch (m_content) {
    case Content::updateRequired:
        next = new NativeEmptyState(NativeIllustrationName::offline,
                                    NativeCopy::text(QStringLiteral("native.updateRequired"), NativeCopy::locale()),
                                    std::nullopt, m_pages);
        next->setObjectName(QStringLiteral("mac.updateRequired"));
        break;
    case Content::startup:
        next = new NativeStartupView(m_model.startupPhase(), [model = &m_model] { return model->restore(); }, m_pages);
        next->setObjectName(QStringLiteral("mac.startup"));
        break;
    case Content::signIn:
        next = m_signIn ? m_signIn() : new QWidget(m_pages);
        next->setProperty("identity", identity);
        break;
    case Content::split:
        buildSplit();
        next = m_split;
        break;
    }
    if (m_pages->indexOf(next) < 0)
        m_pages->addWidget(next);
    m_pages->setCurrentWidget(next);
    if (m_page && m_page != next && m_page != m_split)
        m_page->deleteLater();
    m_page = next;
}

void MacRootView::buildSplit()
{
    if (m_split)
        return;
    m_split = new QWidget(m_pages);
    m_split->setObjectName(QStringLiteral("mac.split"));
    auto* layout = new QHBoxLayout(m_split);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MacSidebar::Actions sidebarActions;
    sidebarActions.select = [this](const QString& id) { select(id); };
    sidebarActions.go = [this](MacWindowContext::Destination destination) { m_context->setDestination(destination); };
    sidebarActions.meet = [this] { emit windowRequested(QStringLiteral("studio"), QString()); };
    sidebarActions.official = [this] { m_model.setCatalogRequest(true); };
    sidebarActions.share = [this](const MacSidebarRow& row) {
        m_sharing = row;
        sync();
    };
    sidebarActions.goodbye = [this](const MacSidebarRow& row) {
        m_goodbye = row;
        sync();
    };
    m_sidebar = new MacSidebar(std::move(sidebarActions), m_split);
    m_sidebar->setFixedWidth(int(MacMainWindowRules::sidebarIdealWidth));
    layout->addWidget(m_sidebar);

    m_detail = new QWidget(m_split);
    m_detail->setObjectName(QStringLiteral("mac.detail"));
    layout->addWidget(m_detail, 1);
    m_columns = new MacRoomColumns(m_detail);
    connect(m_columns, &MacRoomColumns::roomWidthChanged, this, [this](double width) {
        if (m_stageWidth == width)
            return;
        m_stageWidth = width;
        sync();
    });
    m_header = new MacRoomHeader(m_detail);
    m_titleRow = new QWidget(m_detail);
    m_titleRow->setObjectName(QStringLiteral("window.titleRow"));
    m_titleRow->installEventFilter(this);
    // Our header rows stand for the title bar: a double click does what the title bar's would.
    NativeWindowTitleBarActions::install(m_titleRow);
    NativeWindowTitleBarActions::install(m_header);

    auto* toggle = new MacToolbarButton(NativeCopy::text(QStringLiteral("e2.toggleSidebar"), NativeCopy::locale()),
                                        QStringLiteral("sidebar.left"), m_detail);
    toggle->setObjectName(QStringLiteral("window.sidebar"));
    toggle->setPlainSymbol(13, [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    connect(toggle, &QAbstractButton::clicked, this, &MacRootView::toggleSidebar);
    m_toggle = toggle;

    MacWindowToolbar::Actions actions;
    actions.setPlayPresented = [this](bool presented) { m_context->setPlayPresented(presented); };
    actions.playContent = [this](const std::function<void()>& close) {
        return MacPlayPopoverContent::make(m_model, *m_context, *m_playRoutes,
                                           ViewEnvironment::values(this).reduceMotion, close);
    };
    actions.rooms = [this] { m_context->setRoomPage(QStringLiteral("rooms")); };
    actions.events = [this] { m_context->setInboxPresented(true); };
    actions.eventsContent = [this](const std::function<void()>& close) -> QWidget* {
        const QPointer<MacRootView> self(this);
        auto companions = [self]() {
            QList<MacInboxCompanion> list;
            if (self) {
                for (const MacCompanion& companion : self->m_model.companions())
                    list.append({companion.id(), companion.value.name});
            }
            return list;
        };
        auto all = [self] {
            if (self)
                self->m_context->setInboxPresented(true);
        };
        return new MacInboxPreview(&m_model.client(), m_inboxPreview, close, all, false, std::nullopt, companions);
    };
    actions.conversation = [this] { m_context->setInspectorVisible(!m_context->inspectorVisible()); };
    actions.toolbox = [this] { toggleToolbox(); };
    actions.callHome = [this] { m_context->requestCallHome(); };
    actions.refresh = [this] { refreshWindow(); };
    m_toolbar = new MacWindowToolbar(std::move(actions), m_detail);
    m_toolbar->installEventFilter(this);
    connect(m_toolbar, &MacWindowToolbar::rebuilt, this, [this] {
        if (m_toolbar->parentWidget() == m_header)
            m_header->setControls(m_toolbar);
        layoutDetail();
    });
}

QString MacRootView::detailIdentity() const
{
    using Destination = MacWindowContext::Destination;
    const std::optional<MacCompanion> selected = selectedCompanion();
    const QString user = userIDOf(m_model).value_or(QString());
    QString placeholder = QStringLiteral("intro");
    if (m_model.busy())
        placeholder = QStringLiteral("busy");
    else if (m_model.error())
        placeholder = QStringLiteral("error:") + *m_model.error();
    switch (m_context->destination()) {
    case Destination::companions:
        if (selected && selected->value.needsPreparation())
            return QStringLiteral("prep:") + user + selected->id();
        if (m_model.selectedID())
            return QStringLiteral("room");
        return placeholder;
    case Destination::memories:
        return QStringLiteral("memories");
    case Destination::wardrobe:
    case Destination::skills:
    case Destination::about:
        if (!selected)
            return placeholder;
        if (selected->value.needsPreparation())
            return QStringLiteral("prep:") + user + selected->id();
        return QStringLiteral("page:") + user + selected->id() +
               MacWindowContext::destinationName(m_context->destination());
    case Destination::plaza:
        // The plaza page is not part of this application yet: the placeholder stands in.
        return placeholder;
    }
    return placeholder;
}

QWidget* MacRootView::makeDetail(const QString& identity)
{
    const QString locale = NativeCopy::locale();
    if (identity == QLatin1String("room"))
        return new RoomView(m_model, *m_context, m_columns);
    if (identity == QLatin1String("memories"))
        return new MacMemoriesView(m_model, m_columns);
    if (identity == QLatin1String("busy"))
        return new NativeSkeleton(NativeCopy::text(QStringLiteral("interaction.restoring"), locale), 1, m_columns);
    if (identity.startsWith(QLatin1String("error:"))) {
        const QPointer<MacAppModel> model(&m_model);
        auto* failure = new NativeInlineFailure(
            identity.mid(6), std::nullopt, NativeInlineFailure::Surface::inlineSurface, [model]() -> QCoro::Task<void> {
                if (model)
                    co_await model->reloadCompanions();
            });
        auto* holder = new QWidget(m_columns);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(failure);
        layout->addStretch(1);
        return holder;
    }
    if (identity.startsWith(QLatin1String("prep:"))) {
        // The preparation screen belongs to quick build; this names its place.
        return namedPlace(QStringLiteral("mac.preparation"),
                          NativeCopy::text(QStringLiteral("journey.progress"), locale), m_columns);
    }
    if (identity.startsWith(QLatin1String("page:"))) {
        return namedPlace(QStringLiteral("mac.companionPage"),
                          MacWindowContext::destinationTitle(m_context->destination()), m_columns);
    }
    const QPointer<MacRootView> self(this);
    auto* intro = new NativeFirstCompanionIntro(
        &m_model.client(),
        [self](const std::optional<QString>& templateID) {
            if (!self)
                return;
            self->m_catalogTemplateID = templateID;
            self->setCatalogPresented(true);
        },
        [self] {
            if (self)
                emit self->windowRequested(QStringLiteral("studio"), QString());
        });
    auto* page = new NativeContentPage(NativeCopy::text(QStringLiteral("r1.yourCompanions"), locale), std::nullopt,
                                       std::nullopt, intro, m_columns);
    page->setObjectName(QStringLiteral("mac.placeholder"));
    return page;
}

void MacRootView::updateSplit()
{
    if (!m_split)
        return;
    const bool room = showsRoom();
    MacSidebar::Values values;
    values.rows = sidebarRows();
    const bool plaza = m_context->destination() == MacWindowContext::Destination::plaza;
    values.selectedID = plaza ? std::nullopt : m_model.selectedID();
    values.destination = m_context->destination();
    values.capacity = m_model.capacity();
    values.accountName =
        m_model.user() ? (m_model.user()->name.isEmpty() ? m_model.user()->email : m_model.user()->name) : QString();
    values.searchRequest = m_context->searchRequest();
    values.plazaOpen = true;
    m_sidebar->setValues(std::move(values));
    m_sidebar->setVisible(m_sidebarVisible);

    updateDetail();
    m_columns->setFramed(room);
    m_columns->setShowsConversation(inspectorShown());
    m_toolbar->setValues(toolbarValues());
    m_group.toolWindows().setAnchor(m_toolbar->control(QStringLiteral("window.toolbox")));
    if (room) {
        const std::optional<MacCompanion> selected = selectedCompanion();
        const CompanionSummary& summary = selected->value;
        m_header->setValues(m_model.selectedCompanionName(),
                            NativeCompanionDay::text(summary.kitId(), summary.dayCount, NativeCopy::locale()),
                            MacCompanionAvatar{coverOf(m_model, summary),
                                               MacMainWindowRules::isPersonKit(summary.kitId()), 30, summary.name},
                            MacMainWindowRules::compact(m_stageWidth));
        m_header->setControls(m_toolbar);
    } else if (m_toolbar->parentWidget() != m_titleRow) {
        m_toolbar->setParent(m_titleRow);
    }
    m_header->setVisible(room);
    m_titleRow->setVisible(!room);
    m_toolbar->show();
    window()->setWindowTitle(titleText());
    layoutDetail();
    update();
}

void MacRootView::updateDetail()
{
    const QString identity = detailIdentity();
    if (identity == m_detailIdentity && m_columns->room())
        return;
    m_detailIdentity = identity;
    m_columns->setRoom(makeDetail(identity));
    if (auto* room = qobject_cast<RoomView*>(m_columns->room())) {
        room->setHeaderHeight(titleRowHeight);
        auto* inspector = new MacRoomInspector(m_model, *m_context, room->conversation(), m_columns);
        fillRoomInspectorPages(*inspector);
        m_columns->setConversation(inspector);
        return;
    }
    if (!m_columns->conversation() || qobject_cast<MacRoomInspector*>(m_columns->conversation())) {
        // The conversation inspector belongs to the chat; this names its place.
        m_columns->setConversation(namedPlace(QStringLiteral("mac.inspector"),
                                              NativeCopy::text(QStringLiteral("r1.inspector"), NativeCopy::locale()),
                                              m_columns));
    }
}

void MacRootView::layoutDetail()
{
    if (!m_detail)
        return;
    const bool room = showsRoom();
    const QRect area = m_detail->rect();
    const int top = room ? 0 : titleRowHeight;
    m_columns->setGeometry(area.adjusted(0, top, 0, 0));
    m_titleRow->setGeometry(0, 0, area.width(), titleRowHeight);
    const int toggleLeft = 14;
    if (m_toggle) {
        m_toggle->setGeometry(toggleLeft, room ? 28 : (titleRowHeight - 34) / 2, 34, 34);
        m_toggle->raise();
    }
    if (room) {
        m_header->setGeometry(40, 0, std::max(0, area.width() - 40), 24 + 42 + 8);
        m_header->raise();
        m_toggle->raise();
    } else {
        const QSize hint = m_toolbar->sizeHint();
        const int maximum = int(MacMainWindowRules::titleBarToolbarMaximumWidth(m_windowWidth));
        const int width = std::min(hint.width(), maximum);
        m_toolbar->setGeometry(area.width() - 16 - width, (titleRowHeight - hint.height()) / 2, width, hint.height());
        m_titleRow->raise();
        m_toggle->raise();
    }
}

bool MacRootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_titleRow && event->type() == QEvent::Paint) {
        // The title row: the window's card colour, the companion's avatar and the window title.
        const NativeEnvironmentValues env = ViewEnvironment::values(m_titleRow);
        QPainter painter(m_titleRow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(m_titleRow->rect(), NativeCreationStyle::card(env.scheme));
        painter.fillRect(QRectF(0, m_titleRow->height() - 1, m_titleRow->width(), 1),
                         NativeCreationStyle::hairline(env.scheme));
        double x = 60;
        const std::optional<MacCompanion> selected = selectedCompanion();
        if (m_context->destination() != MacWindowContext::Destination::plaza && selected) {
            const CompanionSummary& summary = selected->value;
            MacCompanionAvatar{coverOf(m_model, summary), MacMainWindowRules::isPersonKit(summary.kitId()), 28,
                               summary.name}
                .paint(painter, QPointF(x, (m_titleRow->height() - 28) / 2.0), env);
            x += 28 + 8;
        }
        painter.setFont(NativeTypography(NativeTextRole::headline).font(env));
        painter.setPen(NativeCreationStyle::ink(env.scheme));
        painter.drawText(QRectF(x, 0, std::max(0.0, m_toolbar->x() - x - 8), m_titleRow->height()),
                         Qt::AlignLeft | Qt::AlignVCenter, titleText());
        return true;
    }
    if (watched == m_toolbar && event->type() == QEvent::LayoutRequest && m_toolbar->parentWidget() == m_titleRow)
        layoutDetail();
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        setFullScreen(window()->isFullScreen());
    return QWidget::eventFilter(watched, event);
}

void MacRootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_attached)
        return;
    m_attached = true;
    // The window this view fills: its context's window from now on.
    m_context->setWindow(window());
    window()->installEventFilter(this);
    m_context->setAccount(userIDOf(m_model));
    m_group.attach(this);
    sync();
}

void MacRootView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

void MacRootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content == Content::split)
        measure(QSizeF(size()));
    layoutDetail();
}

void MacRootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

void MacRootView::measure(QSizeF size)
{
    m_presentingSize = size;
    const bool first = !m_measured;
    m_measured = true;
    const std::optional<bool> inspector =
        MacMainWindowRules::inspectorAfterWidth(m_windowWidth, size.width(), first, m_context->isFullscreen());
    if (inspector)
        m_context->setInspectorVisible(*inspector);
    m_windowWidth = size.width();
    layoutDetail();
}

void MacRootView::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_context->isFullscreen())
        return;
    if (fullScreen) {
        m_sidebarBeforeFullscreen = m_sidebarVisible;
        m_inspectorBeforeFullscreen = m_context->inspectorVisible();
        m_context->setFullscreen(true);
        m_sidebarVisible = false;
        m_context->setInspectorVisible(false);
    } else {
        m_context->setFullscreen(false);
        m_sidebarVisible = m_sidebarBeforeFullscreen;
        m_context->setInspectorVisible(m_inspectorBeforeFullscreen);
    }
    sync();
}

void MacRootView::select(const QString& id)
{
    const std::optional<MacCompanion> companion = companionWithID(m_model, id);
    if (!companion)
        return;
    m_context->setDestination(MacWindowContext::Destination::companions);
    m_openTask.start(
        [model = &m_model, chosen = *companion](CancellationToken) { return model->openCompanion(chosen); });
}

void MacRootView::openTool(const QString& word)
{
    switch (MacRouting::toolPlace(word, m_model.selectedID().has_value())) {
    case MacRouting::ToolPlace::dropped:
        return;
    case MacRouting::ToolPlace::toolbox:
        m_group.toolWindows().showOnNavigation(word);
        m_context->setToolboxPresented(true);
        setToolboxShown(true);
        return;
    case MacRouting::ToolPlace::mainWindow:
        m_context->setToolboxPresented(false);
        m_context->setRoomPage(word);
        m_group.bringForward(this);
        return;
    }
}

void MacRootView::askCompanion(const QString& text)
{
    const std::optional<QString>& selected = m_model.selectedID();
    if (!selected)
        return;
    m_context->appendToDraft(*selected, text);
    m_context->setDestination(MacWindowContext::Destination::companions);
    m_group.bringForward(this);
}

void MacRootView::detachTool(const QString& word)
{
    const std::optional<QString> selected = m_model.selectedID();
    const MacRouting::DetachKind kind = MacRouting::detachKind(word, selected.has_value());
    MacToolWindows& windows = m_group.toolWindows();
    const auto content = [word] { return namedPlace(QStringLiteral("tool.content.") + word, word, nullptr); };
    switch (kind) {
    case MacRouting::DetachKind::none:
        return;
    case MacRouting::DetachKind::toolWindow:
        windows.openTool(word, content);
        break;
    case MacRouting::DetachKind::focusWindow:
        emit windowRequested(QStringLiteral("focus"), *selected);
        break;
    case MacRouting::DetachKind::page:
        windows.openPage(word, word, content);
        break;
    }
    windows.back();
}

QWidget* MacRootView::makeToolboxContent()
{
    // The toolbox's pages belong to the tool pages; this names their place and follows the path.
    auto* content = new NativeText(QString(), NativeTypography(NativeTextRole::headline));
    content->setObjectName(QStringLiteral("toolbox.content"));
    content->setAlignment(Qt::AlignCenter);
    const auto show = [content, windows = &m_group.toolWindows()] {
        const std::optional<QString> page = windows->navigation().page();
        content->setText(page ? *page : localizedMacText(QStringLiteral("mac.toolbar.toolbox")));
    };
    connect(&m_group.toolWindows(), &MacToolWindows::changed, content, show);
    show();
    return content;
}

void MacRootView::setToolboxShown(bool shown)
{
    MacToolWindows& windows = m_group.toolWindows();
    if (shown)
        windows.showToolbox(m_context->id(), window(), [this] { return makeToolboxContent(); });
    else
        windows.hideToolbox();
}

void MacRootView::toggleToolbox()
{
    if (tour() == 2)
        m_defaults.setInteger(QStringLiteral("palvine.mac.tour"), 3);
    if (!m_context->toolboxPresented())
        m_group.toolWindows().setNavigation(NativeToolboxNavigation::wall());
    m_context->setToolboxPresented(!m_context->toolboxPresented());
}

bool MacRootView::openURL(const QString& url)
{
    switch (MacRouting::classifyOpenedURL(url)) {
    case MacRouting::OpenedURL::refused:
        return false;
    case MacRouting::OpenedURL::noteLink:
        // The note opens where notes live; the window stays where it is.
        return true;
    case MacRouting::OpenedURL::companionLink:
    case MacRouting::OpenedURL::open:
        m_context->setDestination(MacWindowContext::Destination::companions);
        m_group.bringForward(this);
        return true;
    }
    return false;
}

void MacRootView::refreshWindow()
{
    m_refreshTask.start([this](TaskRun run) -> QCoro::Task<void> { co_await run(m_model.reloadCompanions()); });
}

void MacRootView::carryOutTarget()
{
    const MacRouting::Target target = MacRouting::readTarget(m_group.updateTarget());
    // Cleared at once, so no other window carries it out too.
    m_group.setUpdateTarget(std::nullopt);
    if (target.kind == MacRouting::Target::Kind::create) {
        emit windowRequested(QStringLiteral("studio"), QString());
    } else if (target.kind == MacRouting::Target::Kind::companion) {
        m_context->setDestination(MacWindowContext::Destination::companions);
        if (const std::optional<MacCompanion> companion = companionWithID(m_model, target.petID)) {
            m_routeTask.start([this, chosen = *companion, target](TaskRun run) -> QCoro::Task<void> {
                if (m_model.selectedID() != chosen.id())
                    co_await run(m_model.openCompanion(chosen));
                if (m_model.selectedID() != chosen.id())
                    co_return;
                const MacRouting::PlaybookAction action = MacRouting::playbookAction(target.playbook, target.learnable);
                switch (action.kind) {
                case MacRouting::PlaybookAction::Kind::nothing:
                    break;
                case MacRouting::PlaybookAction::Kind::learnableSkills:
                    m_context->setSkillsLearnable(true);
                    m_context->setDestination(MacWindowContext::Destination::skills);
                    break;
                case MacRouting::PlaybookAction::Kind::chat:
                    m_group.setNoteChatRequest(MacMainWindowGroup::NoteChatRequest{
                        QUuid::createUuid(), userIDOf(m_model).value_or(QString()), chosen.id()});
                    break;
                case MacRouting::PlaybookAction::Kind::roomPage:
                    m_context->setRoomPage(action.value);
                    break;
                case MacRouting::PlaybookAction::Kind::roomTool:
                    m_context->setRoomTool(action.value);
                    break;
                }
            });
        }
    }
    m_group.bringForward(nullptr);
}

void MacRootView::handleGoodnight()
{
    const std::optional<QString> request = m_model.goodnightRequest();
    if (!request || m_model.selectedID() != request)
        return;
    m_model.setGoodnightRequest(std::nullopt);
    m_context->setDestination(MacWindowContext::Destination::companions);
    m_context->setRoomPage(QStringLiteral("goodnight"));
}

void MacRootView::handleFocusMemories()
{
    const std::optional<QString> request = m_model.focusMemoriesRequest();
    if (!request)
        return;
    m_model.setFocusMemoriesRequest(std::nullopt);
    const std::optional<MacCompanion> companion = companionWithID(m_model, *request);
    if (!companion || m_model.selectedID() == companion->id()) {
        m_context->setDestination(MacWindowContext::Destination::memories);
        return;
    }
    m_requestTask.start([this, chosen = *companion](TaskRun run) -> QCoro::Task<void> {
        co_await run(m_model.openCompanion(chosen));
        m_context->setDestination(MacWindowContext::Destination::memories);
    });
}

void MacRootView::handleNoteChat()
{
    const std::optional<MacMainWindowGroup::NoteChatRequest> request = m_group.noteChatRequest();
    if (!request)
        return;
    if (userIDOf(m_model) != request->account || m_model.selectedID() != request->petID)
        return;
    m_context->setDestination(MacWindowContext::Destination::companions);
    m_context->setInspectorVisible(true);
    m_group.setNoteChatRequest(std::nullopt);
}

void MacRootView::handleStudioCreated()
{
    const std::optional<QString> request = m_model.studioCreatedRequest();
    if (!request)
        return;
    m_model.setStudioCreatedRequest(std::nullopt);
    const std::optional<MacCompanion> companion = companionWithID(m_model, *request);
    if (!companion)
        return;
    m_context->setDestination(MacWindowContext::Destination::companions);
    m_requestTask.start(
        [model = &m_model, chosen = *companion](CancellationToken) { return model->openCompanion(chosen); });
}

void MacRootView::updateSheets()
{
    if (m_content != Content::split || !isVisible()) {
        for (QPointer<NativeSheetHost>* sheet : {&m_inboxSheet, &m_goodbyeSheet, &m_catalogueSheet}) {
            if (*sheet)
                (*sheet)->dismiss();
        }
        return;
    }
    const QPointer<MacRootView> self(this);
    const bool inbox = m_context->inboxPresented() && m_model.selectedID();
    if (inbox && !m_inboxSheet) {
        MacInboxModel inboxModel;
        inboxModel.client = &m_model.client();
        inboxModel.companions = [self] {
            QList<MacInboxCompanion> list;
            if (self) {
                for (const MacCompanion& companion : self->m_model.companions())
                    list.append({companion.id(), companion.value.name});
            }
            return list;
        };
        inboxModel.setUpdateTarget = [self](const JSONValue& target) {
            if (self)
                self->m_group.setUpdateTarget(target);
        };
        const auto close = [self] {
            if (self)
                self->m_context->setInboxPresented(false);
        };
        auto* view = new MacInboxView(std::move(inboxModel), *m_model.selectedID(), close);
        m_inboxSheet = NativeSheetHost::present(
            this, new SizedSheet(view, MacMainWindowRules::inboxSheet(m_presentingSize)), false, close);
    } else if (!inbox && m_inboxSheet) {
        m_inboxSheet->dismiss();
    }
    if (m_goodbye && !m_goodbyeSheet) {
        const MacSidebarRow row = *m_goodbye;
        const auto dismiss = [self] {
            if (self) {
                self->m_goodbye.reset();
                self->sync();
            }
        };
        auto remove = [self, id = row.id]() -> QCoro::Task<void> {
            if (self)
                co_await self->m_model.deleteCompanion(id);
        };
        auto* view = new NativeGoodbyeView(row.name, remove, dismiss);
        view->setMinimumSize(360, 320);
        m_goodbyeSheet = NativeSheetHost::present(this, view, false, dismiss);
    } else if (!m_goodbye && m_goodbyeSheet) {
        m_goodbyeSheet->dismiss();
    }
    if (m_catalogPresented && !m_catalogueSheet) {
        // The official catalogue belongs to adoption; this names its place at the catalogue's size.
        auto* view = namedPlace(QStringLiteral("mac.catalogue"),
                                localizedMacText(QStringLiteral("mac.sidebar.official")), nullptr);
        m_catalogueSheet = NativeSheetHost::present(
            this, new SizedSheet(view, MacMainWindowRules::catalogueSheet(m_presentingSize)), false, [self] {
                if (self)
                    self->setCatalogPresented(false);
            });
    } else if (!m_catalogPresented && m_catalogueSheet) {
        m_catalogueSheet->dismiss();
    }
}

} // namespace palvine
