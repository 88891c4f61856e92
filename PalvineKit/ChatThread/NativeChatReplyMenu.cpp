#include "PalvineKit/ChatThread/NativeChatReplyMenu.h"

#include "PalvineKit/ChatThread/NativeChatFeedbackState.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QWidget>

namespace palvine {

namespace {

constexpr double menuSymbol = 16;
const QString like = QStringLiteral("like");
const QString dislike = QStringLiteral("dislike");

QIcon symbol(const QString& name, const QWidget* widget)
{
    return QIcon(NativeSymbols::pixmap(name, menuSymbol,
                                       NativeCreationStyle::ink(ViewEnvironment::values(widget).scheme),
                                       widget->devicePixelRatioF()));
}

} // namespace

NativeChatReplyMenu* NativeChatReplyMenu::attach(QWidget* view, std::optional<Feedback> feedback,
                                                 std::optional<Chat> chat, std::function<void()> report)
{
    auto* menu = new NativeChatReplyMenu(view, std::move(feedback), std::move(chat), std::move(report));
    if (!menu->rateable() && !menu->pins() && !menu->m_report) {
        delete menu;
        return nullptr;
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, menu,
            [menu, view](const QPoint& at) { menu->menu()->popup(view->mapToGlobal(at)); });
    for (QAction* action : menu->accessibleActions())
        view->addAction(action);
    return menu;
}

NativeChatReplyMenu::NativeChatReplyMenu(QWidget* view, std::optional<Feedback> feedback, std::optional<Chat> chat,
                                         std::function<void()> report)
    : QObject(view), m_view(view), m_feedback(std::move(feedback)), m_chat(std::move(chat)),
      m_report(std::move(report)), m_menu(new QMenu(view))
{
    m_menu->setObjectName(QStringLiteral("chat.replyMenu"));
}

QString NativeChatReplyMenu::locale() const
{
    return ViewEnvironment::values(m_view).locale;
}

bool NativeChatReplyMenu::rateable() const
{
    return m_feedback && m_feedback->message.isRateable();
}

bool NativeChatReplyMenu::paired() const
{
    return m_chat && m_chat->state && m_chat->state->paired();
}

bool NativeChatReplyMenu::pins() const
{
    return m_chat && m_chat->state && m_chat->state->pins();
}

std::optional<ChatFeedbackMark> NativeChatReplyMenu::shownMark() const
{
    if (paired())
        return m_chat->state->mark(m_feedback->message);
    if (m_feedback && m_feedback->store)
        return m_feedback->store->mark(m_feedback->message);
    return std::nullopt;
}

void NativeChatReplyMenu::mark(const QString& kind)
{
    if (!m_feedback)
        return;
    if (paired())
        m_chat->state->rate(kind, m_chat->message);
    else if (m_feedback->store)
        m_feedback->store->rate(kind, m_feedback->message, m_feedback->petID, m_feedback->client);
}

QMenu* NativeChatReplyMenu::menu()
{
    m_menu->clear();
    const QString language = locale();
    const auto add = [this](const QString& name, const QString& title, const QString& icon, auto action) {
        QAction* item = m_menu->addAction(symbol(icon, m_view), title);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, action);
        return item;
    };
    const auto addPin = [&] {
        const bool pinned = m_chat->state->isPinned(m_chat->message.id);
        QAction* pin = add(QStringLiteral("chat.menu.pin"),
                           NativeCopy::format(pinned ? QStringLiteral("chatb.undo") : QStringLiteral("chatb.pin"),
                                              {{QStringLiteral("name"), m_chat->name}}, language),
                           QStringLiteral("pin"), [this] {
                               if (m_chat && m_chat->state)
                                   m_chat->state->togglePin(m_chat->message);
                           });
        pin->setEnabled(!m_chat->state->busy());
    };
    const auto addCopy = [&] {
        add(QStringLiteral("chat.menu.copy"), NativeCopy::text(QStringLiteral("chatb.copy"), language),
            QStringLiteral("doc.on.doc"), [this] {
                if (!m_chat || !m_chat->state)
                    return;
                QClipboard* board = QApplication::clipboard();
                board->clear();
                board->setText(m_chat->state->displayText(m_chat->message));
            });
    };
    const auto addReport = [&] {
        add(QStringLiteral("chat.menu.report"), NativeCopy::text(QStringLiteral("chatreport.action"), language),
            QStringLiteral("flag"), [this] {
                if (m_report)
                    m_report();
            });
    };
    if (rateable()) {
        const std::optional<ChatFeedbackMark> shown = shownMark();
        if (pins())
            addPin();
        add(QStringLiteral("chat.menu.like"), NativeCopy::text(QStringLiteral("recent.feedback.like"), language),
            shown && shown->value == like ? QStringLiteral("hand.thumbsup.fill") : QStringLiteral("hand.thumbsup"),
            [this] { mark(like); });
        add(QStringLiteral("chat.menu.dislike"), NativeCopy::text(QStringLiteral("recent.feedback.dislike"), language),
            shown && shown->value == dislike ? QStringLiteral("hand.thumbsdown.fill")
                                             : QStringLiteral("hand.thumbsdown"),
            [this] { mark(dislike); });
        if (pins())
            addCopy();
        if (m_report) {
            m_menu->addSeparator();
            addReport();
        }
    } else if (pins()) {
        addPin();
        addCopy();
        if (m_report)
            addReport();
    } else if (m_report) {
        addReport();
    }
    return m_menu;
}

QList<QAction*> NativeChatReplyMenu::accessibleActions()
{
    if (!m_accessible.isEmpty())
        return m_accessible;
    const QString language = locale();
    const auto add = [this](const QString& title, auto action) {
        auto* item = new QAction(title, this);
        connect(item, &QAction::triggered, this, action);
        m_accessible << item;
    };
    if (rateable()) {
        add(NativeCopy::text(QStringLiteral("recent.feedback.like"), language), [this] { mark(like); });
        add(NativeCopy::text(QStringLiteral("recent.feedback.dislike"), language), [this] { mark(dislike); });
    }
    // The reduced menu of a chat with pins offers no accessible report.
    if (m_report && (rateable() || !pins()))
        add(NativeCopy::text(QStringLiteral("chatreport.action"), language), [this] {
            if (m_report)
                m_report();
        });
    return m_accessible;
}

} // namespace palvine
