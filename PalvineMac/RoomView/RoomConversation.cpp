#include "PalvineMac/RoomView/RoomConversation.h"

#include "PalvineKit/ChatCards/ChatAttachmentSourceView.h"
#include "PalvineKit/ChatCards/ChatReplyReportSheet.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacConversationComposer.h"
#include "PalvineMac/Chat/MacConversationHistory.h"
#include "PalvineMac/Chat/MacRoomComposer.h"
#include "PalvineMac/Chat/SpaceConversationRules.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// The sheet around an attachment's page: at least 360 by 320 points on the card colour.
class SourceSheet final : public QWidget {
public:
    SourceSheet()
    {
        setObjectName(QStringLiteral("conversation.sourceSheet"));
        setMinimumSize(360, 320);
        ViewEnvironment::track(this);
    }
    QSize sizeHint() const override { return QWidget::sizeHint().expandedTo(minimumSize()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::card(ViewEnvironment::values(this).scheme));
        painter.drawRoundedRect(QRectF(rect()), corner, corner);
    }

private:
    static constexpr double corner = 16;
};

} // namespace

RoomConversation::RoomConversation(MacAppModel& model, MacWindowContext& context, std::function<void()> submit,
                                   QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_history(new MacConversationHistory(model, this)),
      m_composer(new MacRoomComposer(model, context, std::move(submit), this))
{
    setObjectName(QStringLiteral("room.conversation"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_history, 1);
    layout->addWidget(m_composer);
    ViewEnvironment::track(this);

    const QPointer<RoomConversation> self(this);
    MacConversationHistory::Actions actions;
    actions.cards.openMemory = [self](const QString& id) {
        if (self)
            self->openSource(QStringLiteral("memory"), id);
    };
    actions.cards.openSource = [self](const QString& kind, const QString& id) {
        if (self)
            self->openSource(kind, id);
    };
    const QPointer<MacWindowContext> window(&context);
    actions.cards.toolAction = [window](const QString& tool) -> std::function<void()> {
        return window ? SpaceConversationRules::replyAction(tool, *window) : std::function<void()>();
    };
    actions.report = [self](const QString& messageID) {
        if (self)
            self->openReport(messageID);
    };
    m_history->setActions(std::move(actions));
}

void RoomConversation::openSource(const QString& kind, const QString& id)
{
    if (!m_model)
        return;
    m_model->stopReply();
    auto* sheet = new SourceSheet;
    auto* column = new QVBoxLayout(sheet);
    auto* done = new NativeButton(NativeCopy::text(QStringLiteral("shell.done"), NativeCopy::locale()));
    done->setObjectName(QStringLiteral("conversation.sourceDone"));
    column->addWidget(done, 0, Qt::AlignTrailing);
    if (const std::optional<QString> petID = m_model->selectedID())
        column->addWidget(new ChatAttachmentSourceView(&m_model->client(), *petID, kind, id), 1);
    else
        column->addStretch(1);
    const QPointer<NativeSheetHost> host = NativeSheetHost::present(window(), sheet);
    connect(done, &QAbstractButton::clicked, sheet, [host] {
        if (host)
            host->dismiss();
    });
}

void RoomConversation::openReport(const QString& messageID)
{
    if (!m_model || !m_model->selectedID())
        return;
    auto host = std::make_shared<QPointer<NativeSheetHost>>();
    auto* sheet =
        new ChatReplyReportSheet(&m_model->client(), ChatReplyReport{*m_model->selectedID(), messageID}, [host] {
            if (*host)
                (*host)->dismiss();
        });
    sheet->setObjectName(QStringLiteral("conversation.reportSheet"));
    sheet->setMinimumSize(420, 440);
    *host = NativeSheetHost::present(window(), sheet);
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
