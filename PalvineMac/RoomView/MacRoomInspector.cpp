#include "PalvineMac/RoomView/MacRoomInspector.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/MacInspectorTabs.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Detach.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int panelMinimumWidth = 300;
constexpr int panelMaximumWidth = 372;
constexpr int closeSize = 44;

// The moment header's close button: the "xmark" symbol alone.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("inspector.moment.close"));
        setAccessibleName(NativeCopy::text("creation.close"));
        setToolTip(accessibleName());
        setFixedSize(closeSize, closeSize);
        setCursor(Qt::PointingHandCursor);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF glyph(QPointF(0, 0), QSizeF(14, 14));
        NativeSymbols::paint(painter, QStringLiteral("xmark"),
                             glyph.translated(QRectF(rect()).center() - glyph.center()),
                             NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
    }
};

std::optional<QString> accountOf(const MacAppModel& model)
{
    return model.user() ? std::optional(model.user()->id) : std::nullopt;
}

std::optional<CompanionSummary> listedSelection(const MacAppModel& model)
{
    if (!model.selectedID())
        return std::nullopt;
    for (const MacCompanion& companion : model.companions()) {
        if (companion.id() == *model.selectedID())
            return companion.value;
    }
    return std::nullopt;
}

QString textAt(const JSONValue& value, const char* key)
{
    const JSONValue entry = value[key];
    return entry.kind() == JSONValue::Kind::string ? entry.string() : QString();
}

} // namespace

MacRoomInspector::MacRoomInspector(MacAppModel& model, MacWindowContext& context, QWidget* conversation,
                                   QWidget* parent)
    : QWidget(parent), m_model(&model), m_context(&context), m_conversation(conversation),
      m_tabs(new MacInspectorTabs(context.inspectorTab(), this)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("room.inspector"));
    setMinimumWidth(panelMinimumWidth);
    setMaximumWidth(panelMaximumWidth);
    ViewEnvironment::track(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto* bar = new QVBoxLayout;
    bar->setContentsMargins(12, 12, 12, 8);
    bar->addWidget(m_tabs);
    m_layout->addLayout(bar);
    if (conversation) {
        conversation->setParent(this);
        m_layout->addWidget(conversation, 1);
    }
    const QPointer<MacWindowContext> bound(&context);
    connect(m_tabs, &MacInspectorTabs::selected, this, [bound](MacWindowContext::InspectorTab tab) {
        if (bound)
            bound->setInspectorTab(tab);
    });
    connect(&model, &MacAppModel::changed, this, &MacRoomInspector::refresh);
    connect(&context, &MacWindowContext::changed, this, &MacRoomInspector::refresh);
    refresh();
}

MacRoomInspector::Page MacRoomInspector::pageFor(MacWindowContext::InspectorTab tab, bool todayCompanionListed,
                                                 bool companionSelected, bool momentOfSelected, bool todayAvailable,
                                                 bool propsAvailable)
{
    if (tab == MacWindowContext::InspectorTab::today && todayCompanionListed && todayAvailable)
        return Page::today;
    if (tab == MacWindowContext::InspectorTab::props && companionSelected && propsAvailable)
        return Page::props;
    return momentOfSelected ? Page::moment : Page::conversation;
}

void MacRoomInspector::setTodayPage(TodayPage page)
{
    m_todayPage = std::move(page);
    m_identity.clear();
    refresh();
}

void MacRoomInspector::setPropsPage(PropsPage page)
{
    m_propsPage = std::move(page);
    m_identity.clear();
    refresh();
}

void MacRoomInspector::setMomentPage(MomentPage page)
{
    m_momentPage = std::move(page);
    m_identity.clear();
    refresh();
}

void MacRoomInspector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

void MacRoomInspector::openPage(const QString& page)
{
    if (m_context)
        m_context->setRoomPage(page);
}

void MacRoomInspector::closeMoment()
{
    if (m_context)
        m_context->setMomentConversation(std::nullopt);
}

QString MacRoomInspector::identity(Page page) const
{
    const QString user = accountOf(*m_model).value_or(QString());
    const QString selected = m_model->selectedID().value_or(QString());
    switch (page) {
    case Page::today:
    case Page::props:
        return QString::number(int(page)) + u'|' + user + selected;
    case Page::moment: {
        const JSONValue& moment = *m_context->momentConversation();
        return QStringLiteral("moment|") + m_context->momentConversationPetID().value_or(QString()) + u'|' +
               textAt(moment["subject"], "id") + textAt(moment, "id");
    }
    case Page::conversation:
        return QStringLiteral("conversation");
    }
    return {};
}

void MacRoomInspector::refresh()
{
    if (!m_model || !m_context)
        return;
    m_tabs->setSelection(m_context->inspectorTab());
    const bool moment =
        m_context->momentConversation() && m_context->momentConversationPetID() == m_model->selectedID();
    const Page page = pageFor(m_context->inspectorTab(), listedSelection(*m_model).has_value(),
                              m_model->selectedID().has_value(), moment, bool(m_todayPage), bool(m_propsPage));
    const QString id = identity(page);
    if (page == m_page && id == m_identity && (m_content || page == Page::conversation))
        return;
    m_page = page;
    m_identity = id;
    delete m_content.data();
    m_content = page == Page::conversation ? nullptr : makePage(page);
    if (m_conversation)
        m_conversation->setVisible(page == Page::conversation);
    if (m_content)
        m_layout->addWidget(m_content, 1);
}

QWidget* MacRoomInspector::makePage(Page page)
{
    const QPointer<MacRoomInspector> self(this);
    switch (page) {
    case Page::today: {
        const CompanionSummary companion = *listedSelection(*m_model);
        TodayInputs inputs{&m_model->client(),
                           companion.id,
                           companion.name,
                           companion.kitId(),
                           companion.dayCount,
                           [self](QString name) {
                               if (self)
                                   self->openPage(name);
                           }};
        return m_todayPage(inputs);
    }
    case Page::props: {
        const QPointer<MacAppModel> model(m_model);
        PropsInputs inputs{&m_model->client(), *m_model->selectedID(), m_model->selectedCompanionName(), [model] {
                               if (model)
                                   detach(model->roomEngine().reloadDetail());
                           }};
        return m_propsPage(inputs);
    }
    case Page::moment:
        return momentPanel();
    case Page::conversation:
        break;
    }
    return nullptr;
}

QWidget* MacRoomInspector::momentPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("inspector.moment"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 0, 12, 0);
    auto* title =
        new NativeText(NativeCopy::text("r1.conversation"), NativeTypography(NativeTextRole::headline, true), panel);
    header->addWidget(title);
    header->addStretch(1);
    auto* close = new CloseButton(panel);
    connect(close, &QAbstractButton::clicked, this, &MacRoomInspector::closeMoment);
    header->addWidget(close);
    column->addLayout(header);
    if (m_momentPage) {
        column->addWidget(
            m_momentPage(*m_context->momentConversation(), m_context->momentConversationPetID().value_or(QString())),
            1);
    } else {
        column->addStretch(1);
    }
    return panel;
}

} // namespace palvine
