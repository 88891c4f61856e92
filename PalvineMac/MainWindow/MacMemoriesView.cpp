#include "PalvineMac/MainWindow/MacMemoriesView.h"

#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace palvine {

MacMemoriesView::MacMemoriesView(MacAppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("memories"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    ViewEnvironment::track(this);
    connect(&m_model, &MacAppModel::changed, this, &MacMemoriesView::render);
    render();
}

QString MacMemoriesView::scopeKey(const std::optional<QString>& userID, const std::optional<QString>& selectedID)
{
    return userID.value_or(QString()) + QLatin1Char(':') + selectedID.value_or(QString());
}

void MacMemoriesView::render()
{
    const std::optional<QString>& selected = m_model.selectedID();
    const QString key = scopeKey(m_model.user() ? std::optional<QString>(m_model.user()->id) : std::nullopt, selected);
    const QList<MacCompanion>& companions = m_model.companions();
    const auto found = std::find_if(companions.begin(), companions.end(),
                                    [&selected](const MacCompanion& c) { return selected && c.id() == *selected; });
    const QString locale = NativeCopy::locale();
    State next = State::noCompanion;
    if (selected && found != companions.end())
        next = State::ready;
    // A new pair never sees the page made for the previous one: the stale page goes before the new one comes.
    const bool scopeChanged = key != m_wallScope;
    if (scopeChanged)
        m_wallScope = key;
    if (!scopeChanged && next == m_state && m_content)
        return;
    if (m_content)
        m_content->deleteLater();
    m_state = next;
    QWidget* content = nullptr;
    if (next == State::noCompanion) {
        content = new NativeEmptyState(NativeIllustrationName::emptyMemories,
                                       NativeCopy::text(QStringLiteral("shell.choose_a_companion_first"), locale),
                                       std::nullopt, this);
    } else {
        ++m_pagesMade;
        // The memories page itself belongs to the memories window; this names its place.
        const CompanionSummary& summary = found->value;
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("memories.page"));
        auto* layout = new QVBoxLayout(page);
        auto* title = new NativeText(summary.name, NativeTypography(NativeTextRole::title), page);
        title->setObjectName(QStringLiteral("memories.page.name"));
        auto* day = new NativeText(NativeCompanionDay::text(summary.kitId(), summary.dayCount, locale),
                                   NativeTypography(NativeTextRole::callout), page);
        auto* heading = new NativeText(MacWindowContext::destinationTitle(MacWindowContext::Destination::memories),
                                       NativeTypography(NativeTextRole::headline), page);
        layout->addWidget(title);
        layout->addWidget(day);
        layout->addWidget(heading);
        layout->addStretch(1);
        content = page;
    }
    m_content = content;
    layout()->addWidget(content);
}

void MacMemoriesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
