#include "PalvineKit/ChatThread/NativeChatFeedbackRow.h"
#include "PalvineKit/ChatThread/NativeChatLayouts.h"

#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackState.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "PalvineKit/ChatThread/NativeChipFlow.h"
#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int stackSpacing = 6;
constexpr int lineSpacing = 2;
constexpr int chipSpacing = 6;
constexpr int storeChipsWidth = 300;
constexpr double thumbSide = 44;
constexpr double thumbSymbol = 16;
constexpr int maximumVersions = 3;
const QString like = QStringLiteral("like");
const QString dislike = QStringLiteral("dislike");

// A thumb or arrow: the symbol in a 44-point circle, blush behind it when selected.
class RoundSymbolBody : public NativeButtonBody {
public:
    explicit RoundSymbolBody(bool selected) : m_selected(selected) {}
    QSizeF sizeHint(const NativeButtonLabel&, const NativeButtonState&) const override
    {
        return {thumbSide, thumbSide};
    }
    void paint(QPainter& painter, const QRectF& rect, const NativeButtonLabel& label,
               const NativeButtonState& state) const override
    {
        const ColorScheme scheme = state.env.scheme;
        const double side = std::min(rect.width(), rect.height());
        const QRectF circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(NativeCreationStyle::blush(scheme));
            painter.drawEllipse(circle);
        }
        const QColor ink = m_selected ? NativeCreationStyle::warmRed(scheme) : NativeCreationStyle::mutedInk(scheme);
        NativeSymbols::paint(painter, label.symbol,
                             QRectF(circle.center().x() - thumbSymbol / 2, circle.center().y() - thumbSymbol / 2,
                                    thumbSymbol, thumbSymbol),
                             ink);
        if (state.focused) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(NativeCreationStyle::warmRed(scheme), 2));
            painter.drawEllipse(circle.adjusted(2, 2, -2, -2));
        }
    }
    QPainterPath hitShape(const QRectF& rect) const override
    {
        QPainterPath shape;
        shape.addEllipse(rect);
        return shape;
    }
    double opacity(const NativeButtonState& state) const override
    {
        if (!state.env.enabled)
            return 0.4;
        return state.pressed ? 0.7 : 1;
    }

private:
    bool m_selected;
};

struct RoundSymbolStyle {
    bool selected = false;
    std::unique_ptr<NativeButtonBody> body() const { return std::make_unique<RoundSymbolBody>(selected); }
};

NativeText* footnote(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new NativeText(text, NativeTypography(NativeTextRole::footnote, true, 12), parent);
    label->setObjectName(name);
    label->setWraps(true);
    return label;
}

} // namespace

NativeChatFeedbackRow::NativeChatFeedbackRow(ChatMessage message, QString name, QString petID, PalvineClient* client,
                                             NativeChatFeedbackStore* store, bool revealed,
                                             NativeChatFeedbackState* chat, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_name(std::move(name)), m_petID(std::move(petID)),
      m_client(client), m_store(store), m_chat(chat), m_revealed(revealed), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chat.feedbackRow"));
    m_column->setContentsMargins(leadingInset, 0, 0, 0);
    m_column->setSpacing(stackSpacing);
    if (m_store) {
        connect(m_store, &NativeChatFeedbackStore::marksChanged, this, &NativeChatFeedbackRow::rebuild);
        connect(m_store, &NativeChatFeedbackStore::askingChanged, this, &NativeChatFeedbackRow::rebuild);
    }
    if (m_chat)
        connect(m_chat, &NativeChatFeedbackState::changed, this, &NativeChatFeedbackRow::rebuild);
    rebuild();
}

bool NativeChatFeedbackRow::paired() const
{
    return m_chat && m_chat->paired();
}

std::optional<ChatFeedbackMark> NativeChatFeedbackRow::shownMark() const
{
    if (paired())
        return m_chat->mark(m_message);
    return m_store ? m_store->mark(m_message) : std::nullopt;
}

void NativeChatFeedbackRow::setRevealed(bool revealed)
{
    m_revealed = revealed;
    reveal();
}

bool NativeChatFeedbackRow::controlsShown() const
{
    return m_line && !m_line->isHidden();
}

void NativeChatFeedbackRow::reveal()
{
    if (!m_line)
        return;
    const bool focused = m_keyboardFocus;
    const bool asked = m_store && m_store->asking() == m_message.id;
    m_line->setVisible(m_revealed || focused || shownMark().has_value() || asked);
}

void NativeChatFeedbackRow::rate(const QString& kind)
{
    if (paired())
        m_chat->rate(kind, m_message);
    else if (m_store)
        m_store->rate(kind, m_message, m_petID, m_client);
}

void NativeChatFeedbackRow::rebuild()
{
    clearLayout(m_column);
    m_line = nullptr;
    m_like = nullptr;
    m_dislike = nullptr;
    setEnabled(!(m_chat && m_chat->busy()));
    if (m_chat && m_chat->replacing() == m_message.id)
        return;
    const QString locale = ViewEnvironment::values(this).locale;
    const std::optional<ChatFeedbackMark> shown = shownMark();

    m_line = new QWidget(this);
    auto* line = new QHBoxLayout(m_line);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(lineSpacing);
    const auto thumb = [&](const QString& kind, const QString& symbol) {
        const bool selected = shown && shown->value == kind;
        auto* button = new NativeButton(NativeCopy::text(QStringLiteral("recent.feedback.") + kind, locale), m_line);
        button->setObjectName(QStringLiteral("chat.feedback.") + kind);
        button->setSymbol(selected ? symbol + QStringLiteral(".fill") : symbol);
        button->setIconOnly(true);
        button->setToolTip(button->text());
        button->setStyle(RoundSymbolStyle{selected});
        button->setCheckable(true);
        button->setChecked(selected);
        connect(button, &NativeButton::clicked, this, [this, kind] { rate(kind); });
        button->installEventFilter(this);
        line->addWidget(button);
        return button;
    };
    m_like = thumb(like, QStringLiteral("hand.thumbsup"));
    m_dislike = thumb(dislike, QStringLiteral("hand.thumbsdown"));
    const std::optional<NativeReplyAlternates> versions =
        m_chat ? m_chat->alternates(m_message.id) : std::optional<NativeReplyAlternates>();
    const bool canVary = m_chat && m_chat->canVary(m_message);
    if (canVary) {
        if (versions && versions->versions().size() >= 2) {
            const qint64 index = versions->index();
            const auto count = static_cast<qint64>(versions->versions().size());
            const auto arrow = [&](const QString& symbol, const QString& key, int by, bool enabled) {
                auto* button = new NativeButton(NativeCopy::text(key, locale), m_line);
                button->setObjectName(QStringLiteral("chat.feedback.step"));
                button->setSymbol(symbol);
                button->setIconOnly(true);
                button->setStyle(RoundSymbolStyle{false});
                button->setEnabled(enabled);
                connect(button, &NativeButton::clicked, this, [this, by] {
                    if (m_chat)
                        m_chat->step(m_message, by);
                });
                line->addWidget(button);
            };
            arrow(QStringLiteral("chevron.left"), QStringLiteral("chatb.previous"), -1, index > 0);
            auto* counter = footnote(QStringLiteral("%1/%2").arg(index + 1).arg(count),
                                     QStringLiteral("chat.feedback.counter"), m_line);
            counter->setWraps(false);
            line->addWidget(counter);
            arrow(QStringLiteral("chevron.right"), QStringLiteral("chatb.next"), 1, count != index + 1);
        }
        if (!versions || versions->canAdd()) {
            auto* another = new NativeButton(NativeCopy::text(QStringLiteral("chatb.alternate"), locale), m_line);
            another->setObjectName(QStringLiteral("chat.feedback.alternate"));
            another->setStyle(NativeChatTextButtonStyle{NativeTextRole::footnote, QFont::DemiBold,
                                                        &NativeCreationStyle::mutedInk, 44});
            connect(another, &NativeButton::clicked, this, [this] {
                if (m_chat)
                    m_chat->alternate(m_message);
            });
            line->addWidget(another);
        }
    }
    line->addStretch(1);
    QSizePolicy keepRoom = m_line->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_line->setSizePolicy(keepRoom);
    m_column->addWidget(m_line);

    const QMap<QString, QString> named{{QStringLiteral("name"), m_name}};
    const auto chips = [&](const QStringList& reasons, const QString& prefix, auto choose, int maxWidth) {
        auto* holder = new QWidget(this);
        holder->setMaximumWidth(maxWidth);
        auto* flow = new NativeChipFlow(chipSpacing, holder);
        for (const QString& reason : reasons) {
            auto* chip = new NativeButton(NativeCopy::format(prefix + reason, named, locale), holder);
            chip->setObjectName(QStringLiteral("chat.feedback.reason"));
            const bool on = shown && shown->reason == reason;
            chip->setStyle(NativeChipStyle{on, std::nullopt, false, static_cast<double>(maxWidth)});
            chip->setCheckable(true);
            chip->setChecked(on);
            connect(chip, &NativeButton::clicked, this, [choose, reason] { choose(reason); });
            flow->addWidget(chip);
        }
        return std::make_pair(holder, flow);
    };
    if (paired()) {
        if (m_chat->asking() == m_message.id && shown) {
            const QStringList& reasons =
                shown->value == like ? ChatFeedbackMark::positiveReasons() : ChatFeedbackMark::negativeReasons();
            auto [holder, flow] = chips(
                reasons, QStringLiteral("chatb.reason."),
                [this](const QString& reason) {
                    if (m_chat)
                        m_chat->chooseReason(reason, m_message);
                },
                QWIDGETSIZE_MAX);
            auto* close = new NativeButton(NativeCopy::text(QStringLiteral("chatb.closeTags"), locale), holder);
            close->setObjectName(QStringLiteral("chat.feedback.close"));
            close->setSymbol(QStringLiteral("xmark"));
            close->setIconOnly(true);
            close->setStyle(RoundSymbolStyle{false});
            connect(close, &NativeButton::clicked, this, [this] {
                if (m_chat)
                    m_chat->closeReasons();
            });
            flow->addWidget(close);
            m_column->addWidget(holder);
        }
        if (m_chat->thanking() == m_message.id)
            m_column->addWidget(footnote(NativeCopy::text(QStringLiteral("chatb.thanks"), locale),
                                         QStringLiteral("chat.feedback.thanks"), this));
        if (m_chat->suggestShorter() == m_message.id) {
            auto* offer = new QWidget(this);
            auto* row = new QHBoxLayout(offer);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(footnote(NativeCopy::text(QStringLiteral("chatb.offerShorter"), locale),
                                    QStringLiteral("chat.feedback.offer"), offer));
            auto* yes = new NativeButton(NativeCopy::text(QStringLiteral("chatb.yes"), locale), offer);
            yes->setObjectName(QStringLiteral("chat.feedback.yes"));
            yes->setStyle(NativeChatTextButtonStyle{NativeTextRole::footnote, QFont::DemiBold, {}, 44});
            connect(yes, &NativeButton::clicked, this, [this] {
                if (m_chat)
                    m_chat->setLength(NativeReplyLength::short_);
            });
            row->addWidget(yes);
            row->addStretch(1);
            m_column->addWidget(offer);
        }
    } else if (m_store && m_store->asking() == m_message.id && shown && shown->value == dislike) {
        auto [holder, flow] = chips(
            ChatFeedbackMark::reasons(), QStringLiteral("recent.feedback.reason."),
            [this](const QString& reason) {
                if (m_store)
                    m_store->chooseReason(reason, m_message, m_petID, m_client);
            },
            storeChipsWidth);
        Q_UNUSED(flow);
        m_column->addWidget(holder);
        auto* caption = new NativeText(NativeCopy::text(QStringLiteral("recent.feedback.thanks"), locale),
                                       NativeTypography(NativeTextRole::footnote, false, 12), this);
        caption->setObjectName(QStringLiteral("chat.feedback.caption"));
        caption->setForeground(
            [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
        m_column->addWidget(caption);
    }
    if (canVary && versions && versions->versions().size() == maximumVersions)
        m_column->addWidget(footnote(NativeCopy::text(QStringLiteral("chatb.maxVersions"), locale),
                                     QStringLiteral("chat.feedback.max"), this));
    reveal();
}

bool NativeChatFeedbackRow::eventFilter(QObject* watched, QEvent* event)
{
    // Only keyboard focus reveals the controls, not the focus a window hands its first button.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        reveal();
    } else if (event->type() == QEvent::FocusOut) {
        m_keyboardFocus = false;
        reveal();
    }
    return QWidget::eventFilter(watched, event);
}

QList<NativeButton*> NativeChatFeedbackRow::buttons(const QString& name) const
{
    return findChildren<NativeButton*>(name);
}

QStringList NativeChatFeedbackRow::notes() const
{
    QStringList found;
    for (const NativeText* text : findChildren<NativeText*>())
        if (text->objectName() != QLatin1String("chat.feedback.counter"))
            found << text->text();
    return found;
}

} // namespace palvine
