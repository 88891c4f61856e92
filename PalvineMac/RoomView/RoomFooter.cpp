#include "PalvineMac/RoomView/RoomFooter.h"

#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacRoomComposerBar.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr double capsuleHeight = 32;
constexpr int capsuleTop = 8;
constexpr int spacing = 8;
constexpr int actionBarTop = 10;
constexpr int actionBarPadding = 8;
constexpr double actionBarCorner = 28;

// The composer bar's surface: the card colour in a rounded rectangle with a hairline inside its edge.
class ActionBarSurface final : public QWidget {
public:
    explicit ActionBarSurface(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        const QRectF area = QRectF(rect()).adjusted(0, actionBarTop, 0, 0);
        QPainterPath shape;
        shape.addRoundedRect(area, actionBarCorner, actionBarCorner);
        painter.fillPath(shape, NativeCreationStyle::card(scheme));
        QPainterPath edge;
        edge.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), actionBarCorner - 0.5, actionBarCorner - 0.5);
        painter.setPen(QPen(NativeCreationStyle::hairline(scheme), 1));
        painter.drawPath(edge);
    }
};

} // namespace

RoomFooter::RoomFooter(MacAppModel& model, MacWindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_stack(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("room.footer"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(spacing);

    m_actionBar = new ActionBarSurface(this);
    m_actionBar->setObjectName(QStringLiteral("room.actionBar"));
    auto* padded = new QVBoxLayout(m_actionBar);
    padded->setContentsMargins(actionBarPadding, actionBarTop + actionBarPadding, actionBarPadding, actionBarPadding);
    const QPointer<RoomFooter> self(this);
    m_composerBar = new MacRoomComposerBar(
        model, context, [self] { return self && self->ownsPlayback(); },
        [self] {
            if (self && self->m_submit)
                self->m_submit();
        },
        m_actionBar);
    padded->addWidget(m_composerBar);
    m_stack->addWidget(m_actionBar);

    auto* text =
        new NativeText(NativeCopy::text("native.changingRoom"), NativeTypography(NativeTextRole::detail, true));
    auto* capsule = new RoomChromeCapsule(capsuleHeight, text);
    m_changing = new QWidget(this);
    m_changing->setObjectName(QStringLiteral("room.changingRoom"));
    auto* capsuleRow = new QVBoxLayout(m_changing);
    capsuleRow->setContentsMargins(0, capsuleTop, 0, 0);
    capsuleRow->addWidget(capsule, 0, Qt::AlignHCenter);
    m_stack->addWidget(m_changing);
    refresh();
}

bool RoomFooter::ownsPlayback() const
{
    auto* core = m_model ? dynamic_cast<CompanionPlaybackCore*>(m_model->playback().get()) : nullptr;
    return core && m_context && core->isOwned(m_context->id());
}

void RoomFooter::refresh()
{
    if (!m_model || !m_context)
        return;
    // The conversation inspector beside the room brings its own composer for the same draft.
    m_actionBar->setVisible(!m_context->inspectorVisible());
    m_changing->setVisible(m_model->changingScene());
    updateGeometry();
}

} // namespace palvine
