#include "PalvineKit/ChatCards/NativeChatLengthMenu.h"

#include "PalvineKit/ChatCards/NativeChatControlState.h"
#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QMenu>

namespace palvine {

NativeChatLengthMenu::NativeChatLengthMenu(NativeChatControlState* state, QString name, QWidget* parent)
    : QWidget(parent), m_state(state), m_name(std::move(name)), m_button(new NativeButton(QString(), this)),
      m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("chat.lengthMenu"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString locale = ViewEnvironment::values(this).locale;
    m_button->setText(NativeCopy::text(QStringLiteral("chatb.options"), locale));
    m_button->setSymbol(QStringLiteral("ellipsis"));
    m_button->setIconOnly(true);
    m_button->setStyle(NativeChatIconButtonStyle{});
    m_button->setObjectName(QStringLiteral("chat.lengthMenu.button"));
    layout->addWidget(m_button);
    connect(m_button, &NativeButton::clicked, this,
            [this] { menu()->popup(m_button->mapToGlobal(QPoint(0, m_button->height()))); });
    if (m_state)
        connect(m_state, &NativeChatControlState::changed, this, &NativeChatLengthMenu::follow);
    follow();
}

void NativeChatLengthMenu::follow()
{
    setVisible(m_state && m_state->hasService() && m_state->capabilities().replyLength);
}

QMenu* NativeChatLengthMenu::menu()
{
    m_menu->clear();
    if (!m_state)
        return m_menu;
    const QString locale = ViewEnvironment::values(this).locale;
    const QMap<QString, QString> named{{QStringLiteral("name"), m_name}};
    m_menu->addSection(NativeCopy::format(QStringLiteral("chatb.replies"), named, locale));
    const QColor tint = NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme);
    for (const NativeReplyLength length : nativeReplyLengths) {
        const QString wire = coding::wireString(length);
        QAction* choice = m_menu->addAction(NativeCopy::text(QStringLiteral("chatb.length.") + wire, locale));
        choice->setObjectName(QStringLiteral("chat.length.") + wire);
        if (length == m_state->length())
            choice->setIcon(QIcon(NativeSymbols::pixmap(QStringLiteral("checkmark"), 16, tint, devicePixelRatioF())));
        choice->setEnabled(!m_state->busy());
        const QPointer<NativeChatControlState> state = m_state;
        connect(choice, &QAction::triggered, this, [state, length] {
            if (state)
                state->setLength(length);
        });
    }
    if (m_state->hasService() && m_state->capabilities().memories) {
        QAction* memories = m_menu->addAction(NativeCopy::format(QStringLiteral("chatb.memories"), named, locale));
        memories->setObjectName(QStringLiteral("chat.memories"));
        const QPointer<NativeChatControlState> state = m_state;
        connect(memories, &QAction::triggered, this, [state] {
            if (state)
                state->openMemories(std::nullopt);
        });
    }
    return m_menu;
}

} // namespace palvine
