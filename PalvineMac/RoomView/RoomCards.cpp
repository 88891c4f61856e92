#include "PalvineMac/RoomView/RoomCards.h"

#include "PalvineKit/Rooms/NativeRoomLines.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineMac/Chat/MacRoomNotices.h"
#include "PalvineMac/Chat/StageButtonStyles.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int cardSpacing = 10;

// Text drawn white over the stage.
NativeText* stageText(const QString& text, NativeTextRole role, QWidget* parent)
{
    auto* label = new NativeText(text, NativeTypography(role, false), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWraps(true);
    label->setForeground([](const NativeEnvironmentValues&) { return QColor(Qt::white); });
    return label;
}

// The other-window notice's surface: the media glass with a corner of 14.
class GlassCard final : public QWidget {
public:
    explicit GlassCard(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeGlassChrome chrome{NativeGlassKind::media, 14, false};
        chrome.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
    }
};

CompanionPlaybackCore* coreOf(const MacAppModel& model)
{
    return dynamic_cast<CompanionPlaybackCore*>(model.playback().get());
}

} // namespace

RoomCards::RoomCards(MacAppModel& model, MacWindowContext& context, QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_stack(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("room.cards"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(cardSpacing);
    // The room line and its voice change on their own, outside the model's changes.
    NativeRoomLines& lines = model.roomEngine().roomLines();
    connect(&lines, &NativeRoomLines::changed, this, &RoomCards::refresh);
    connect(&lines.voice(), &WelcomeVoicePlayback::changed, this, &RoomCards::refresh);
    refresh();
}

void RoomCards::playRoomLine()
{
    if (m_model && m_context)
        m_model->roomEngine().speakRoomLine(m_context->id());
}

bool RoomCards::ownsPlayback() const
{
    CompanionPlaybackCore* core = m_model ? coreOf(*m_model) : nullptr;
    return core && m_context && core->isOwned(m_context->id());
}

void RoomCards::takePlaybackHere()
{
    CompanionPlaybackCore* core = m_model ? coreOf(*m_model) : nullptr;
    if (core && m_context && !core->isOwned(m_context->id()))
        core->claim(m_context->id(), false);
}

void RoomCards::refresh()
{
    if (!m_model || !m_context)
        return;
    CompanionPlaybackCore* core = coreOf(*m_model);
    const bool otherWindow = !ownsPlayback();
    const bool arriving = core && core->arrival().isInProgress();
    const std::optional<QString> welcome = arriving ? std::nullopt : m_model->welcomeLine();
    const bool listening = m_model->chat().listening();
    const std::optional<QString> reaction = m_model->roomEngine().reactionNotice();
    const NativeRoomLines& lines = m_model->roomEngine().roomLines();
    const bool sending = m_model->sending();
    const std::optional<QString> roomLine = lines.greeting() || listening || sending ? std::nullopt : lines.text();
    const bool lineAudio = roomLine && lines.hasAudio();
    const bool lineVoiceBusy = lines.voice().busy();
    const bool lineListenEnabled = m_model->soundEnabled() && !lineVoiceBusy;
    const std::optional<QString> lineNotice = roomLine ? lines.displayNotice() : std::nullopt;
    const bool waiting = m_model->pendingClip().has_value() || (core && core->pendingRequestKind().has_value());
    const QString key = QStringList{QString::number(int(otherWindow)),
                                    welcome.value_or(QString()),
                                    QString::number(int(listening)),
                                    reaction.value_or(QString()),
                                    roomLine.value_or(QString()),
                                    QString::number(int(lineAudio) | int(lineVoiceBusy) << 1 |
                                                    int(lineListenEnabled) << 2 | int(waiting) << 3),
                                    lineNotice.value_or(QString())}
                            .join(u'\x1f');
    if (key == m_key)
        return;
    m_key = key;
    while (QLayoutItem* item = m_stack->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    if (otherWindow) {
        auto* card = new GlassCard(this);
        card->setObjectName(QStringLiteral("room.otherWindow"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(10);
        row->addWidget(stageText(NativeCopy::text("shell.audio_and_interaction_are_in_another_window"),
                                 NativeTextRole::callout, card),
                       1);
        auto* here = new NativeButton(NativeCopy::text("shell.spend_time_here"), card);
        here->setObjectName(QStringLiteral("room.spendTimeHere"));
        here->setStyle(NativeRoomPressStyle{});
        QFont font = here->font();
        font.setWeight(QFont::DemiBold);
        here->setFont(font);
        ViewEnvironment::setForcedColorScheme(here, ColorScheme::dark);
        connect(here, &QAbstractButton::clicked, this, &RoomCards::takePlaybackHere);
        row->addWidget(here);
        m_takeHere = here;
        m_stack->addWidget(card, 0, Qt::AlignHCenter);
    }
    if (welcome) {
        // The welcome voice's listen button joins the line where the welcome voice is played.
        auto* line = stageText(*welcome, NativeTextRole::callout, this);
        line->setObjectName(QStringLiteral("space.welcome"));
        m_stack->addWidget(line);
    }
    if (roomLine) {
        auto* line = stageText(*roomLine, NativeTextRole::callout, this);
        line->setObjectName(QStringLiteral("room.line"));
        m_stack->addWidget(line);
        if (lineAudio) {
            auto* listen =
                new NativeButton(NativeCopy::text(lineVoiceBusy ? "native.welcomeBusy" : "native.welcomeListen"), this);
            listen->setObjectName(QStringLiteral("room.line.listen"));
            listen->setSymbol(QStringLiteral("speaker.wave.2"));
            listen->setStyle(StageBarButtonStyle{});
            listen->setEnabled(lineListenEnabled);
            connect(listen, &QAbstractButton::clicked, this, &RoomCards::playRoomLine);
            m_stack->addWidget(listen, 0, Qt::AlignLeft);
        }
        if (lineNotice)
            m_stack->addWidget(stageText(*lineNotice, NativeTextRole::footnote, this));
    }
    if (listening)
        m_stack->addWidget(stageText(NativeCopy::text("actions.listening"), NativeTextRole::footnote, this));
    if (reaction)
        m_stack->addWidget(stageText(*reaction, NativeTextRole::footnote, this));
    if (waiting) {
        auto* notice = new MacRoomWaitingNotice(this);
        notice->setObjectName(QStringLiteral("room.waiting"));
        m_stack->addWidget(notice, 0, Qt::AlignHCenter);
    }
    updateGeometry();
}

} // namespace palvine
