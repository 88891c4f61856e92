#include "PalvineMac/Chat/MacCompanionColumn.h"

#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacStageMessageField.h"
#include "PalvineMac/Chat/MacTextSendOwnershipNotice.h"
#include "PalvineMac/Chat/StageButtonStyles.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// A surface on the media glass.
class GlassPanel final : public QWidget {
public:
    GlassPanel(double corner, QWidget* parent = nullptr) : QWidget(parent), m_corner(corner)
    {
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeGlassChrome{NativeGlassKind::media, m_corner, false}.paint(painter, QRectF(rect()),
                                                                         ViewEnvironment::values(this));
    }

private:
    double m_corner;
};

NativeButton* circleButton(const QString& name, QWidget* parent)
{
    auto* button = new NativeButton(QString(), parent);
    button->setObjectName(name);
    button->setStyle(StageCircleButtonStyle{});
    button->setIconOnly(true);
    return button;
}

// A white caption that wraps up to `lines` lines and is cut below them.
NativeText* whiteCaption(NativeTextRole role, int lines, QWidget* parent)
{
    auto* text = new NativeText(QString(), NativeTypography(role, false), parent);
    text->setTextFormat(Qt::PlainText);
    text->setWraps(true);
    text->setForeground([](const NativeEnvironmentValues&) { return NativeCreationStyle::white(); });
    text->setMaximumHeight(QFontMetrics(text->font()).lineSpacing() * lines);
    return text;
}

} // namespace

MacCompanionColumn::MacCompanionColumn(MacAppModel& model, MacWindowContext& context,
                                       std::function<bool()> ownsPlayback, std::function<void()> submit,
                                       Actions actions, QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_ownsPlayback(ownsPlayback),
      m_actions(std::move(actions)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("companion.column"));
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(8);

    auto* controls = new QWidget;
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_close = circleButton(QStringLiteral("companion.close"), controls);
    m_close->setSymbol(QStringLiteral("xmark"));
    m_keepOnTop = circleButton(QStringLiteral("companion.keepOnTop"), controls);
    m_openMain = circleButton(QStringLiteral("companion.openMainWindow"), controls);
    m_openMain->setSymbol(QStringLiteral("macwindow"));
    row->addWidget(m_close);
    row->addWidget(m_keepOnTop);
    row->addStretch(1);
    row->addWidget(m_openMain);
    controls->setFixedHeight(28);
    m_layout->addWidget(new NativeGlassGroup(controls));
    m_layout->addStretch(1);
    m_layout->addSpacing(8);

    m_streaming = whiteCaption(NativeTextRole::title, 4, this);
    m_streaming->setObjectName(QStringLiteral("companion.streamingCaption"));
    m_streaming->setContentsMargins(0, 0, 0, 16);
    m_streaming->setMaximumHeight(m_streaming->maximumHeight() + 16);
    auto* shadow = new QGraphicsDropShadowEffect(m_streaming);
    shadow->setColor(withOpacity(NativeCreationStyle::shadowInk(), 0.7));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 0);
    m_streaming->setGraphicsEffect(shadow);
    m_layout->addWidget(m_streaming);

    m_lastSaid = new GlassPanel(16, this);
    m_lastSaid->setObjectName(QStringLiteral("companion.lastSaid"));
    auto* card = new QVBoxLayout(m_lastSaid);
    card->setContentsMargins(12, 8, 12, 8);
    m_lastSaidText = whiteCaption(NativeTextRole::body, 3, m_lastSaid);
    card->addWidget(m_lastSaidText);
    m_layout->addWidget(m_lastSaid);

    auto* bar = new GlassPanel(22, this);
    bar->setObjectName(QStringLiteral("companion.messageBar"));
    bar->setMinimumHeight(44);
    auto* inside = new QHBoxLayout(bar);
    inside->setContentsMargins(18, 4, 4, 4);
    m_field = new MacStageMessageField(model, context, std::move(ownsPlayback), std::move(submit), bar);
    inside->addWidget(m_field);
    m_layout->addWidget(bar);

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_actions.close)
            m_actions.close();
    });
    connect(m_keepOnTop, &QAbstractButton::clicked, this, [this] {
        if (m_context)
            m_context->setFloating(!m_context->floating());
    });
    connect(m_openMain, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openMainWindow)
            m_actions.openMainWindow();
    });
    connect(&model, &MacAppModel::changed, this, &MacCompanionColumn::refresh);
    if (auto* core = dynamic_cast<CompanionPlaybackCore*>(model.playback().get()))
        connect(core, &CompanionPlaybackCore::changed, this, &MacCompanionColumn::refresh);
    connect(&context, &MacWindowContext::changed, this, &MacCompanionColumn::refresh);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::localeChanged, this, &MacCompanionColumn::refresh);
    refresh();
}

MacCompanionColumn::~MacCompanionColumn() = default;

void MacCompanionColumn::setConversationShown(bool shown)
{
    m_conversationShown = shown;
    refresh();
}

void MacCompanionColumn::setSubtitleMessage(std::optional<ChatMessage> message)
{
    m_subtitle = std::move(message);
    refresh();
}

NativeText* MacCompanionColumn::caption() const
{
    if (!m_streaming->isHidden())
        return m_streaming;
    return m_lastSaid->isHidden() ? nullptr : m_lastSaidText;
}

void MacCompanionColumn::refresh()
{
    if (!m_model || !m_context)
        return;
    const auto text = [](const char* key) { return NativeCopy::text(QLatin1String(key), NativeCopy::locale()); };
    const auto label = [](NativeButton* button, const QString& title) {
        button->setText(title);
        button->setToolTip(title);
    };
    label(m_close, text("native.macCloseCompanionWindow"));
    const bool floating = m_context->floating();
    m_keepOnTop->setSymbol(floating ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    label(m_keepOnTop, floating ? text("shell.unpin") : text("shell.keep_on_top"));
    label(m_openMain, text("shell.open_main_window"));

    // The room has no voice call yet, so its captions never ask for the streamed words.
    const QString& streamed = m_model->streamingReply();
    const bool streaming = !streamed.isEmpty() && !m_conversationShown;
    m_streaming->setVisible(streaming);
    if (streaming)
        m_streaming->setText(streamed);
    const bool lastSaid = !streaming && m_subtitle.has_value();
    m_lastSaid->setVisible(lastSaid);
    if (lastSaid) {
        const QString said = m_subtitle->displayContent();
        m_lastSaidText->setText(said);
        m_lastSaid->setAccessibleName(NativeCopy::format(
            QStringLiteral("shell.said"),
            {{QStringLiteral("name"), m_model->selectedCompanionName()}, {QStringLiteral("text"), said}},
            NativeCopy::locale()));
    }

    const bool owns = m_ownsPlayback && m_ownsPlayback();
    const int barIndex = m_layout->indexOf(m_field->parentWidget());
    if (!owns && !m_notice) {
        m_notice = new MacTextSendOwnershipNotice(m_model->playback(), *m_context, this,
                                                  QStringLiteral("shell.spend_time_here"));
        m_layout->insertWidget(barIndex, m_notice);
    } else if (owns && m_notice) {
        // The notice may be inside its own button's click: it goes once the event is over.
        m_notice->hide();
        m_notice->deleteLater();
        m_notice = nullptr;
    }

    const std::optional<QString>& error = m_model->error();
    const bool showsError = error && !m_model->errorIsReply();
    if (showsError && !m_roomNotice) {
        m_roomNotice = new NativeRoomNotice(*error, true, this);
        m_layout->insertWidget(m_layout->indexOf(m_field->parentWidget()), m_roomNotice);
    } else if (showsError) {
        m_roomNotice->setMessage(*error);
    } else if (m_roomNotice) {
        delete m_roomNotice.data();
    }
    m_field->refresh();
}

} // namespace palvine
