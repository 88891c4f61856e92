#include "PalvineKit/ChatCards/NativeChatBNotice.h"
#include "PalvineKit/ChatThread/NativeChatLayouts.h"

#include "PalvineKit/ChatCards/NativeChatControlState.h"
#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int sidePadding = 14;
constexpr int endPadding = 4;
constexpr int itemSpacing = 10;
constexpr double corner = 16;
const QString middleDot = QStringLiteral(" \u00B7 ");

QColor inkOf(const NativeEnvironmentValues& env)
{
    return NativeCreationStyle::ink(env.scheme);
}

NativeText* inked(const QString& text, NativeTypography typography)
{
    auto* label = new NativeText(text, typography);
    label->setForeground(inkOf);
    return label;
}

// The remembered notice: the whole strip is its button.
class RememberedButton : public NativeButton {
public:
    RememberedButton(const QString& title, const QString& detail, QWidget* parent) : NativeButton(title, parent)
    {
        setStyle(NativeChatTextButtonStyle{NativeTextRole::callout, QFont::DemiBold, &NativeCreationStyle::ink, 44});
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        auto* heading = inked(title, NativeTypography(NativeTextRole::callout, false, std::nullopt, QFont::DemiBold));
        heading->setObjectName(QStringLiteral("chat.notice.title"));
        auto* line = inked(detail, NativeTypography(NativeTextRole::footnote, false));
        line->setObjectName(QStringLiteral("chat.notice.detail"));
        for (NativeText* text : {heading, line}) {
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(text);
        }
        setMinimumHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

NativeChatBNotice::NativeChatBNotice(NativeChatControlState* state, QString name, QList<ChatMessage> messages,
                                     bool aboveComposer, QWidget* parent)
    : QWidget(parent), m_state(state), m_name(std::move(name)), m_messages(std::move(messages)),
      m_aboveComposer(aboveComposer), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("chat.notice"));
    m_row->setContentsMargins(sidePadding, endPadding, sidePadding, endPadding);
    m_row->setSpacing(itemSpacing);
    ViewEnvironment::track(this);
    if (m_state)
        connect(m_state, &NativeChatControlState::changed, this, &NativeChatBNotice::rebuild);
    rebuild();
}

void NativeChatBNotice::rebuild()
{
    clearLayout(m_row);
    m_action = nullptr;
    const std::optional<NativeChatNotice> notice = m_state ? m_state->notice() : std::nullopt;
    const bool inThread = notice && notice->kind == NativeChatNotice::Kind::remembered;
    if (!notice || inThread == m_aboveComposer) {
        hide();
        return;
    }
    const QString locale = ViewEnvironment::values(this).locale;
    const QPointer<NativeChatControlState> state = m_state;
    switch (notice->kind) {
    case NativeChatNotice::Kind::remembered: {
        const QStringList& ids = notice->memoryIDs;
        const QMap<QString, QString> values{{QStringLiteral("name"), m_name},
                                            {QStringLiteral("count"), QString::number(ids.size())}};
        const QString title = NativeCopy::format(ids.size() == 1 ? QStringLiteral("chatb.remembered")
                                                                 : QStringLiteral("chatb.rememberedMany"),
                                                 values, locale);
        QStringList contents;
        const QList<CompanionMemory> memories = m_state->memories();
        for (const QString& id : ids)
            for (const CompanionMemory& memory : memories)
                if (memory.id == id) {
                    contents << memory.content;
                    break;
                }
        m_action = new RememberedButton(title, contents.join(middleDot), this);
        const std::optional<QString> first = ids.isEmpty() ? std::nullopt : std::optional(ids.first());
        connect(m_action, &NativeButton::clicked, this, [state, first] {
            if (!state)
                return;
            state->openMemories(first);
            state->dismissNotice();
        });
        m_row->addWidget(m_action, 1);
        break;
    }
    case NativeChatNotice::Kind::pinned: {
        m_row->addWidget(
            inked(NativeCopy::format(QStringLiteral("chatb.pinned"), {{QStringLiteral("name"), m_name}}, locale),
                  NativeTypography(NativeTextRole::footnote, false)));
        m_row->addStretch(1);
        for (const ChatMessage& message : std::as_const(m_messages)) {
            if (message.id != notice->messageID)
                continue;
            m_action = new NativeButton(NativeCopy::text(QStringLiteral("chatb.undo"), locale), this);
            m_action->setStyle(NativeChatTextButtonStyle{NativeTextRole::footnote, QFont::DemiBold, {}, 44});
            m_action->setEnabled(!m_state->busy());
            connect(m_action, &NativeButton::clicked, this, [state, pinned = message] {
                if (state)
                    state->togglePin(pinned);
            });
            m_row->addWidget(m_action);
            break;
        }
        break;
    }
    case NativeChatNotice::Kind::cap: {
        auto* text =
            inked(NativeCopy::format(QStringLiteral("chatb.pinCap"), {{QStringLiteral("name"), m_name}}, locale),
                  NativeTypography(NativeTextRole::footnote, false));
        text->setWraps(true);
        m_row->addWidget(text, 1);
        m_action = new NativeButton(NativeCopy::text(QStringLiteral("chatb.review"), locale), this);
        m_action->setStyle(NativeChatTextButtonStyle{NativeTextRole::footnote, QFont::DemiBold, {}, 44});
        connect(m_action, &NativeButton::clicked, this, [state] {
            if (!state)
                return;
            const QList<CompanionMemory> pinned = state->pinnedMemories();
            state->openMemories(pinned.isEmpty() ? std::nullopt : std::optional(pinned.first().id));
            state->dismissNotice();
        });
        m_row->addWidget(m_action);
        break;
    }
    }
    if (m_action) {
        m_action->setObjectName(QStringLiteral("chat.notice.action"));
        // The swipe works over the strip's button too.
        m_action->installEventFilter(this);
    }
    show();
}

void NativeChatBNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeGlassChrome{NativeGlassKind::frost, corner, false}.paint(painter, QRectF(rect()),
                                                                   ViewEnvironment::values(this));
}

void NativeChatBNotice::mousePressEvent(QMouseEvent* event)
{
    m_pressAt = event->globalPosition();
    QWidget::mousePressEvent(event);
}

void NativeChatBNotice::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_state && event->globalPosition().y() - m_pressAt.y() < -swipeAway)
        m_state->dismissNotice();
    QWidget::mouseReleaseEvent(event);
}

bool NativeChatBNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent*>(event)->globalPosition();
    } else if (event->type() == QEvent::MouseButtonRelease && m_state &&
               static_cast<QMouseEvent*>(event)->globalPosition().y() - m_pressAt.y() < -swipeAway) {
        // A swipe, not a tap: the button does not act.
        static_cast<QAbstractButton*>(watched)->setDown(false);
        m_state->dismissNotice();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace palvine
