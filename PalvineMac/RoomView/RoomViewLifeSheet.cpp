#include "PalvineKit/Rooms/NativeMacRoomsView.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QVBoxLayout>

namespace palvine {

namespace {

std::optional<QString> accountOf(const MacAppModel& model)
{
    return model.user() ? std::optional(model.user()->id) : std::nullopt;
}

// The room the open companion is in: its filmed scene's room, else the one the service names.
std::optional<QString> currentRoomID(const MacAppModel& model)
{
    if (!model.detail())
        return std::nullopt;
    if (const std::optional<ClientScene> scene = RoomStagePredicates::filmedScene(model.detail()))
        return scene->roomId;
    return model.detail()->pet.sceneId;
}

// A sheet's content framed to the size the room gives it.
class FramedSheet final : public QWidget {
public:
    FramedSheet(QWidget* content, QSize size) : m_size(size)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setFixedSize(size);
    }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    QSize m_size;
};

} // namespace

QSize RoomView::sheetSize(QSize presenting, int idealWidth, int idealHeight, int minWidth)
{
    const int width =
        std::min({std::max(minWidth, presenting.width() - 180), idealWidth, std::max(presenting.width() - 32, 0)});
    return {width, std::min(idealHeight, std::max(presenting.height() - 32, 0))};
}

QSize RoomView::lifePageSheetSize(const std::optional<QString>& page, QSize presenting)
{
    const QString name = page.value_or(QString());
    if (name == QLatin1String("timer"))
        return sheetSize(presenting, 480, 430, 420);
    if (name == QLatin1String("stopwatch"))
        return sheetSize(presenting, 480, 310, 420);
    if (name == QLatin1String("breathe") || name == QLatin1String("weather"))
        return sheetSize(presenting, 480, 380, 420);
    static const QStringList wide{QStringLiteral("skills"), QStringLiteral("postcards"), QStringLiteral("songs"),
                                  QStringLiteral("creations"), QStringLiteral("shorts")};
    if (wide.contains(name))
        return sheetSize(presenting, 880, 700, 720);
    if (name == QLatin1String("rooms"))
        return sheetSize(presenting, 900, 680, 720);
    return sheetSize(presenting, 760, 700, 500);
}

std::optional<QString> RoomView::roomEntryBlockText() const
{
    if (!m_model)
        return std::nullopt;
    const QString locale = NativeCopy::locale();
    if (tripActive())
        return NativeCopy::text(QStringLiteral("b2.trip_away"), locale);
    if (m_model->sending() && !m_model->changingScene())
        return NativeCopy::text(QStringLiteral("native.loading"), locale);
    if (!m_model->changingScene()) {
        if (ownsPlayback())
            return std::nullopt;
        return NativeCopy::text(QStringLiteral("shell.audio_and_interaction_are_in_another_window"), locale);
    }
    return NativeCopy::text(QStringLiteral("native.changingRoom"), locale);
}

void RoomView::presentLifeSheet()
{
    if (m_lifeSheet) {
        // Replaced without reporting a dismissal.
        NativeSheetHost* old = m_lifeSheet;
        m_lifeSheet = nullptr;
        old->dismiss();
    }
    if (!m_lifePage || !m_model || !m_model->selectedID() || !m_onScreen)
        return;
    if (*m_lifePage != QLatin1String("rooms"))
        return;
    auto* page = new FramedSheet(roomsPage(), lifePageSheetSize(m_lifePage, window()->size()));
    const QPointer<RoomView> self(this);
    m_lifeSheet = NativeSheetHost::present(window(), page, false, [self] {
        if (self) {
            self->m_roomsPicked.reset();
            self->setLifePage(std::nullopt);
        }
    });
    m_lifeSheet->setObjectName(QStringLiteral("room.lifeSheet"));
}

QWidget* RoomView::roomsPage()
{
    const QString petID = *m_model->selectedID();
    const std::optional<QString> account = accountOf(*m_model);
    const std::optional<QString> current = currentRoomID(*m_model);
    NativeMacRoomsSession::Inputs inputs;
    inputs.client = &m_model->client();
    inputs.petID = petID;
    for (const NativeRoomList::Room& room : m_roomList.rooms)
        inputs.rooms.append(NativeMacRoom{room.id, room.title, room.thumb, true, room.id == current, std::nullopt});
    inputs.canCreate = m_model->lifeFeatures() && m_model->lifeFeatures()->customScenes.value_or(false);
    inputs.enterBlockedMessage = roomEntryBlockText();
    inputs.enterNotice = inputs.enterBlockedMessage;
    const QPointer<RoomView> self(this);
    inputs.enter = [self, petID, account](QString roomID) -> QCoro::Task<void> {
        if (!self)
            throw CancellationError();
        QCoro::Task<void> entering = self->enterRoom(std::move(roomID), petID, account);
        co_await std::move(entering);
    };
    const QPointer<MacAppModel> model(m_model);
    inputs.changed = [model]() -> QCoro::Task<void> {
        if (!model)
            co_return;
        QCoro::Task<void> reload = model->roomEngine().reloadDetail();
        co_await std::move(reload);
    };
    inputs.close = [self] {
        if (!self)
            return;
        self->m_roomsPicked.reset();
        self->setLifePage(std::nullopt);
    };
    auto* view = new NativeMacRoomsView(inputs, m_model->selectedCompanionName(),
                                        m_model->detail() ? m_model->detail()->pet.personaId : std::nullopt);
    view->setObjectName(QStringLiteral("room.roomsPage"));
    if (m_roomsPicked)
        view->session()->pickPlace(*m_roomsPicked, m_roomList.names.value(*m_roomsPicked, *m_roomsPicked),
                                   std::nullopt);
    return view;
}

QCoro::Task<void> RoomView::enterRoom(QString roomID, QString petID, std::optional<QString> accountID)
{
    const QPointer<RoomView> self(this);
    const QPointer<MacAppModel> model(m_model);
    if (!model || model->selectedID() != petID || accountOf(*model) != accountID || tripActive() || model->sending() ||
        model->changingScene() || !ownsPlayback())
        throw CancellationError();
    // The companion shows and sounds behind the sheet while it moves.
    if (m_core && m_core->isSuspended())
        m_core->resume();
    std::exception_ptr failure;
    if (currentRoomID(*model) != roomID) {
        try {
            QCoro::Task<void> entering = model->roomEngine().enterRoom(QString::fromLatin1("base"), roomID);
            co_await std::move(entering);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (self && model && model->selectedID() == petID && accountOf(*model) == accountID &&
        self->m_lifePage == QLatin1String("rooms") && self->ownsPlayback() && self->m_core)
        self->m_core->suspend();
    if (failure)
        std::rethrow_exception(failure);
}

void RoomView::loadRoomList()
{
    if (!m_model)
        return;
    const QString key = NativeRoomList::packKey(m_model->detail());
    if (key == m_roomListKey)
        return;
    m_roomListKey = key;
    if (!m_model->detail()) {
        m_roomList = {};
        m_roomListTask.cancel();
        return;
    }
    PalvineClient* client = &m_model->client();
    m_roomListTask.start(
        [detail = *m_model->detail(), client](CancellationToken) { return NativeRoomList::load(detail, client); },
        [this](NativeRoomList list) {
            m_roomList = std::move(list);
            if (m_lifePage == QLatin1String("rooms"))
                presentLifeSheet();
        });
}

} // namespace palvine
