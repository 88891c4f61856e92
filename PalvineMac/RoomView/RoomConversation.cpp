#include "PalvineMac/RoomView/RoomConversation.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/Chat/MacConversationComposer.h"
#include "PalvineMac/Chat/MacConversationHistory.h"
#include "PalvineMac/Chat/MacRoomComposer.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

RoomConversation::RoomConversation(MacAppModel& model, MacWindowContext& context, std::function<void()> submit,
                                   QWidget* parent)
    : QWidget(parent), m_history(new MacConversationHistory(model, this)),
      m_composer(new MacRoomComposer(model, context, std::move(submit), this))
{
    setObjectName(QStringLiteral("room.conversation"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_history, 1);
    layout->addWidget(m_composer);
    ViewEnvironment::track(this);
}

QLineEdit* RoomConversation::field() const
{
    return m_composer->composer()->field();
}

NativeButton* RoomConversation::sendButton() const
{
    return m_composer->composer()->sendButton();
}

void RoomConversation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
