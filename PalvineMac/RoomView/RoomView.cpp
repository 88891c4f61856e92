#include "PalvineMac/RoomView/RoomView.h"

#include "PalvineKit/Focus/NativeFocusFill.h"
#include "PalvineKit/RoomScreen/NativeRoomArrival.h"
#include "PalvineKit/RoomScreen/NativeRoomBackdrop.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomFooter.h"
#include "PalvineMac/RoomView/RoomLowerColumn.h"
#include "PalvineMac/RoomView/RoomPlayRouter.h"
#include "PalvineMac/RoomView/RoomTouchLayer.h"
#include "PalvineMac/Shell/WindowVisibilityProbe.h"
#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineMedia/Stage/CompanionStage.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/UserDefaults.h"

#include <QLinearGradient>
#include <QPainter>
#include <QShortcut>
#include <QShowEvent>

namespace palvine {

namespace {

// The shade over the lower part of the stage: clear, clear, then black at 0.2.
class StageShade final : public QWidget {
public:
    explicit StageShade(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The clear upper half is left unpainted: the shade repaints with every video frame.
        QPainter painter(this);
        const int top = height() / 2;
        QLinearGradient gradient(0, top, 0, height());
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(1, withOpacity(NativeCreationStyle::shadowInk(), 0.2));
        painter.fillRect(QRect(0, top, width(), height() - top), gradient);
    }
};

std::optional<MacCompanion> selectedCompanion(const MacAppModel& model)
{
    if (!model.selectedID())
        return std::nullopt;
    for (const MacCompanion& companion : model.companions()) {
        if (companion.id() == *model.selectedID())
            return companion;
    }
    return std::nullopt;
}

} // namespace

RoomView::RoomView(MacAppModel& model, MacWindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context),
      m_core(dynamic_cast<CompanionPlaybackCore*>(model.playback().get())), m_shade(new StageShade(this)),
      m_touch(new RoomTouchLayer([this] { return touchEnabled(); },
                                 [this](QList<TouchSample> samples, QPointF point, QString pressID) {
                                     submitTouch(std::move(samples), point, std::move(pressID));
                                 },
                                 this)),
      m_welcome(new QWidget(this)), m_lower(new RoomLowerColumn(model, context, this))
{
    setObjectName(QStringLiteral("room.stage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_core) {
        m_stage = new CompanionStage(m_core, this);
        m_stage->setObjectName(QStringLiteral("room.video"));
        m_stage->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_core, &CompanionPlaybackCore::changed, this, [this] {
            refresh();
            runTasks();
        });
        connect(&m_core->arrival(), &CompanionArrival::changed, this, &RoomView::refresh);
        // A hidden, minimised or sleeping window does not play the companion.
        new WindowVisibilityProbe(this, context.id(), model.playback(), WindowVisibilityProbe::desktopSession());
    }
    m_touch->setHover([this](std::optional<QPointF> at) { handleStageHover(at); });
    // The welcome cards are not part of the application yet: this is the layer they are shown in.
    m_welcome->setObjectName(QStringLiteral("room.welcome"));
    m_welcome->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_welcome->setAttribute(Qt::WA_NoSystemBackground);

    const QPointer<RoomView> self(this);
    m_conversation = new RoomConversation(
        model, context,
        [self] {
            if (self)
                self->submitDraft();
        },
        this);
    m_conversation->hide();
    m_lower->footer()->setSubmit([self] {
        if (self)
            self->submitDraft();
    });

    // A life page kept while the play surface closes goes through the room's page requests; the
    // window-level features the router hands over are not part of the application yet.
    RoomPlayRouter::Hooks playHooks;
    playHooks.openRoomPage = [self](const QString& page) {
        if (self && self->m_context)
            self->m_context->setRoomPage(page);
    };
    m_playRouter = new RoomPlayRouter(model, context, RoomPlayRouter::Chrome::room, std::move(playHooks), this);
    connect(m_playRouter, &RoomPlayRouter::changed, this, &RoomView::refresh);
    // A click on the stage focuses the room, so that Escape reaches it.
    setFocusPolicy(Qt::ClickFocus);
    auto* exit = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    exit->setContext(Qt::WidgetWithChildrenShortcut);
    // An open life sheet takes Escape first, as it would with the focus inside it.
    connect(exit, &QShortcut::activated, this, [this] {
        if (m_lifeSheet)
            m_lifeSheet->userDismiss();
        else
            m_playRouter->handleExitCommand();
    });

    m_seenSelection = model.selectedID();
    m_seenAccount = model.user() ? std::optional<QString>(model.user()->id) : std::nullopt;
    m_seenLastMessage = model.messages().isEmpty() ? std::nullopt : std::optional(model.messages().last().id);
    m_seenPlayPresented = context.playPresented();
    m_seenReduceMotion = ViewEnvironment::values(this).reduceMotion;
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        const bool reduce = ViewEnvironment::values(this).reduceMotion;
        if (std::exchange(m_seenReduceMotion, reduce) != reduce && m_core)
            m_core->arrival().setReducedMotion(reduce);
    });
    connect(&model, &MacAppModel::changed, this, &RoomView::modelChanged);
    connect(&model.defaults(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String("palvine.mac.hideRoomCards"))
            refresh();
    });
    connect(&context, &MacWindowContext::changed, this, &RoomView::contextChanged);
    ViewEnvironment::track(this);
    refresh();
}

RoomView::~RoomView()
{
    disappear();
    // The conversation column may hold the conversation half; it goes with the room.
    delete m_conversation.data();
}

bool RoomView::ownsPlayback() const
{
    return m_core && m_context && m_core->isOwned(m_context->id());
}

bool RoomView::tripActive() const
{
    if (m_core && (m_core->isTripAway() || m_core->isTripTransition()))
        return true;
    if (!m_model || !m_model->detail())
        return false;
    return !m_model->detail()->pet.settings[QStringLiteral("trip")].isNull();
}

bool RoomView::showsBackdrop() const
{
    if (!m_core)
        return true;
    if (m_core->arrival().phase() == CompanionArrival::Phase::waiting)
        return false;
    return !(m_core->current() >= 0 && ownsPlayback());
}

void RoomView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        appear();
}

void RoomView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        disappear();
}

void RoomView::appear()
{
    if (m_onScreen)
        return;
    m_onScreen = true;
    if (m_core && m_context) {
        m_core->arrival().setReducedMotion(ViewEnvironment::values(this).reduceMotion);
        // A window that opens while another one holds the companion leaves it there.
        if (!m_core->owner())
            m_core->claim(m_context->id(), false);
    }
    // A page asked for before the room came on screen opens now.
    takeRoomPage();
    if (m_lifePage && !m_lifeSheet)
        presentLifeSheet();
    refresh();
    runTasks();
}

void RoomView::disappear()
{
    if (!m_onScreen)
        return;
    m_onScreen = false;
    cancelTasks();
    // The life sheet goes with the room; it comes back if the room shows again with its page.
    if (NativeSheetHost* sheet = m_lifeSheet.data()) {
        m_lifeSheet = nullptr;
        sheet->dismiss();
    }
    if (m_core && m_context && m_core->isOwned(m_context->id()))
        m_core->releaseOwner();
}

void RoomView::submitDraft()
{
    if (!m_model || !m_context)
        return;
    const std::optional<QString> petID = m_model->selectedID();
    const QString text = petID ? m_context->draft(*petID).trimmed() : QString();
    if (!ownsPlayback()) {
        m_context->setSendBlocked(true);
        return;
    }
    m_context->setSendBlocked(false);
    if (text.isEmpty() || m_model->sending() || !petID)
        return;
    startSend(text, *petID);
}

bool RoomView::sendBlocked() const
{
    return m_context && m_context->sendBlocked();
}

void RoomView::startSend(const QString& text, const QString& petID)
{
    const QPointer<MacAppModel> model(m_model);
    const QPointer<MacWindowContext> context(m_context);
    const QPointer<RoomView> self(this);
    m_sendTask.start(
        [model, text](CancellationToken) -> QCoro::Task<bool> {
            if (!model)
                co_return false;
            QCoro::Task<bool> send = model->sendChatTurn(text);
            co_return co_await std::move(send);
        },
        [self, context, text, petID](bool sent) {
            // The companion went to another window during the send: this one shows why it cannot send.
            if (self && context && !self->ownsPlayback())
                context->setSendBlocked(true);
            // A draft typed or dictated meanwhile stays.
            if (sent && context && context->draft(petID).trimmed() == text)
                context->setDraft(petID, QString());
        });
}

void RoomView::submitTouch(QList<TouchSample> samples, QPointF point, QString pressID)
{
    if (!m_model || !m_context)
        return;
    const QPointer<MacAppModel> model(m_model);
    const QUuid owner = m_context->id();
    m_touchTask.start(
        [model, samples, point, pressID,
         owner](CancellationToken) -> QCoro::Task<std::optional<CompanionEngineOutput>> {
            if (!model)
                co_return std::nullopt;
            QCoro::Task<std::optional<CompanionEngineOutput>> touch =
                model->roomEngine().touch(samples, point, pressID, owner);
            co_return co_await std::move(touch);
        },
        [this, pressID](const std::optional<CompanionEngineOutput>&) { emit touchAnswered(pressID); });
}

void RoomView::refresh()
{
    if (!m_model)
        return;
    updateBackdrop();
    updateArrival();
    m_welcome->setVisible(!(m_core && m_core->arrival().isInProgress()));
    m_touch->setCursor(touchEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QString room = m_core ? m_core->sceneLabel() : QString();
    setAccessibleName(
        NativeCopy::format(QStringLiteral("shell.room_with"),
                           {{QStringLiteral("name"), m_model->selectedCompanionName()}, {QStringLiteral("room"), room}},
                           NativeCopy::locale()));
    m_lower->setCardsHidden(m_model->defaults().boolValue(QStringLiteral("palvine.mac.hideRoomCards")).value_or(false));
    m_lower->refresh();
    updatePlayTray();
    layoutLayers();
    update();
}

void RoomView::updateBackdrop()
{
    const std::optional<MacCompanion> companion = selectedCompanion(*m_model);
    std::optional<QUrl> cover;
    if (companion && companion->value.template_)
        cover = CatalogMediaURL::resolve(companion->value.template_->coverUrl, m_model->configuration().baseURL);
    const bool memorial = m_model->selectedCompanionKit().value_or(QString()).contains(QLatin1String("memorial"));
    const bool idleFile = m_core && m_core->file(QStringLiteral("idle")).has_value();
    const QString key = m_model->selectedID().value_or(QString()) + u'|' + (cover ? cover->toString() : QString()) +
                        u'|' + QString::number(int(memorial)) + u'|' + QString::number(int(idleFile || tripActive()));
    if (!m_backdrop || key != m_backdropKey) {
        delete m_backdrop;
        NativeRoomBackdrop::Pictures pictures;
        if (cover)
            pictures.portraits.append(*cover);
        if (!idleFile && !tripActive()) {
            pictures.subjectKit = m_model->selectedCompanionKit();
        } else {
            pictures.portraitFocus = memorial ? QPointF(0.5, 0.08) : QPointF(0.5, 0.3);
            pictures.roomFocus = QPointF(mediaFocalX(), 0.5);
        }
        const QString account = m_model->user() ? m_model->user()->id : QString();
        m_backdrop = new NativeRoomBackdrop(m_model->client().media(), account, pictures, false, this);
        m_backdrop->setObjectName(QStringLiteral("room.backdrop"));
        m_backdropKey = key;
    }
    const bool noIdleRule = !idleFile && !tripActive();
    m_backdrop->setLoading(!noIdleRule && (!m_core || m_core->current() < 0));
    m_backdrop->setVisible(showsBackdrop());
}

void RoomView::updateArrival()
{
    const bool arriving = m_core && m_core->arrival().isInProgress();
    if (arriving && !m_arrival) {
        NativeRoomArrivalOptions options;
        options.name = m_model->selectedCompanionName();
        options.aspect = std::max(0.1, m_core->aspectRatio());
        options.focalX = mediaFocalX();
        options.standX = options.focalX;
        const std::optional<ClientScene> scene = RoomStagePredicates::filmedScene(m_model->detail());
        options.night = scene && scene->roomId.contains(QLatin1String("night"));
        options.topInset = width() < 680 ? 54 : 14;
        m_arrival = new NativeRoomArrival(m_core->arrival(), options, this);
        m_arrival->setObjectName(QStringLiteral("room.arrival"));
        m_arrival->show();
    } else if (!arriving && m_arrival) {
        delete m_arrival;
        m_arrival = nullptr;
    }
}

void RoomView::layoutLayers()
{
    const QRectF bounds(rect());
    const double aspect = m_core ? std::max(0.1, m_core->aspectRatio()) : 16.0 / 9.0;
    const QRectF picture = NativeFocusFill::frame(bounds, aspect, QPointF(mediaFocalX(), 0.5), QSizeF(aspect, 1));
    if (m_stage) {
        m_stage->setGeometry(picture.toAlignedRect());
        m_stage->lower();
    }
    // Bottom to top: stage, backdrop, arrival, shade, touch, welcome.
    QWidget* layers[] = {m_backdrop, m_arrival, m_shade, m_touch, m_welcome};
    for (QWidget* layer : layers) {
        if (!layer)
            continue;
        layer->setGeometry(rect());
        layer->raise();
    }
    m_touch->setPictureFrame(picture);
    const int top = m_headerHeight + (width() < 680 ? 54 : 14);
    constexpr int margin = 16;
    m_lower->setGeometry(margin, top, std::max(0, width() - 2 * margin), std::max(0, height() - top - margin));
    m_lower->place(height() - top, width() < 680);
    m_lower->raise();
    layoutExchange();
    // Sheets stay above every layer of the room.
    layoutPlayTray();
    if (m_lifeSheet && m_lifeSheet->parentWidget() == this)
        m_lifeSheet->raise();
}

void RoomView::setHeaderHeight(int height)
{
    m_headerHeight = std::max(0, height);
    layoutLayers();
}

void RoomView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void RoomView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
