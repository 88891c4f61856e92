#include "PalvineMac/RoomView/RoomFooter.h"

#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr double capsuleHeight = 32;
constexpr int capsuleTop = 8;
constexpr int spacing = 8;

} // namespace

RoomFooter::RoomFooter(MacAppModel& model, QWidget* parent)
    : QWidget(parent), m_model(&model), m_stack(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("room.footer"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(spacing);
    auto* text =
        new NativeText(NativeCopy::text("native.changingRoom"), NativeTypography(NativeTextRole::detail, true));
    auto* capsule = new RoomChromeCapsule(capsuleHeight, text);
    m_changing = new QWidget(this);
    m_changing->setObjectName(QStringLiteral("room.changingRoom"));
    auto* padded = new QVBoxLayout(m_changing);
    padded->setContentsMargins(0, capsuleTop, 0, 0);
    padded->addWidget(capsule, 0, Qt::AlignHCenter);
    m_stack->addWidget(m_changing);
    refresh();
}

void RoomFooter::refresh()
{
    if (!m_model)
        return;
    m_changing->setVisible(m_model->changingScene());
    updateGeometry();
}

} // namespace palvine
