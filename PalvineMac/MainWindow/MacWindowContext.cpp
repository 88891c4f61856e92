#include "PalvineMac/MainWindow/MacWindowContext.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

MacWindowContext::MacWindowContext(QObject* parent) : QObject(parent) {}

void MacWindowContext::setDestination(Destination destination)
{
    assign(m_destination, destination);
    destinationDidChange();
}

void MacWindowContext::destinationDidChange()
{
    if (m_destination == Destination::companions)
        return;
    assign(m_playPresented, false);
    assign(m_playTrayPresented, false);
    assign(m_toolboxPresented, false);
}

QString MacWindowContext::destinationName(Destination destination)
{
    switch (destination) {
    case Destination::companions:
        return QStringLiteral("companions");
    case Destination::memories:
        return QStringLiteral("memories");
    case Destination::wardrobe:
        return QStringLiteral("wardrobe");
    case Destination::skills:
        return QStringLiteral("skills");
    case Destination::about:
        return QStringLiteral("about");
    case Destination::plaza:
        return QStringLiteral("plaza");
    }
    return {};
}

QString MacWindowContext::destinationTitle(Destination destination)
{
    QString key;
    switch (destination) {
    case Destination::companions:
        key = QStringLiteral("r3.spend");
        break;
    case Destination::memories:
        key = QStringLiteral("r3.memories");
        break;
    case Destination::wardrobe:
        key = QStringLiteral("b2.wardrobe");
        break;
    case Destination::skills:
        key = QStringLiteral("skills.title");
        break;
    case Destination::about:
        key = QStringLiteral("native.aboutCompanion");
        break;
    case Destination::plaza:
        key = QStringLiteral("r3.plaza");
        break;
    }
    return NativeCopy::text(key, NativeCopy::locale());
}

QString MacWindowContext::destinationSymbol(Destination destination)
{
    switch (destination) {
    case Destination::companions:
        return QStringLiteral("house");
    case Destination::memories:
        return QStringLiteral("rectangle.on.rectangle");
    case Destination::wardrobe:
        return QStringLiteral("tshirt");
    case Destination::skills:
        return QStringLiteral("book");
    case Destination::about:
        return QStringLiteral("person.crop.circle");
    case Destination::plaza:
        return QStringLiteral("building.2");
    }
    return {};
}

void MacWindowContext::openPlayTray()
{
    setDestination(Destination::companions);
    assign(m_playPresented, false);
    assign(m_playTrayPresented, true);
}

void MacWindowContext::setAccount(std::optional<QString> account)
{
    if (m_accountID == account)
        return;
    m_accountID = std::move(account);
    m_playPresented = false;
    m_playTrayPresented = false;
    m_toolboxPresented = false;
    m_inboxPresented = false;
    emit changed();
}

void MacWindowContext::setDraft(const QString& petID, const QString& text)
{
    if (m_drafts.value(petID) == text && m_drafts.contains(petID))
        return;
    m_drafts.insert(petID, text);
    emit changed();
}

void MacWindowContext::appendToDraft(const QString& petID, const QString& text)
{
    const QString existing = m_drafts.value(petID);
    if (existing.trimmed().isEmpty())
        setDraft(petID, text);
    else if (!text.isEmpty())
        setDraft(petID, existing + QLatin1Char('\n') + text);
}

QString MacWindowContext::rawValue(InspectorTab tab)
{
    switch (tab) {
    case InspectorTab::today:
        return QStringLiteral("today");
    case InspectorTab::conversation:
        return QStringLiteral("conversation");
    case InspectorTab::props:
        return QStringLiteral("props");
    }
    return {};
}

std::optional<MacWindowContext::InspectorTab> MacWindowContext::inspectorTab(const QString& rawValue)
{
    for (const InspectorTab tab : {InspectorTab::today, InspectorTab::conversation, InspectorTab::props}) {
        if (MacWindowContext::rawValue(tab) == rawValue)
            return tab;
    }
    return std::nullopt;
}

void MacWindowContext::togglePlayTray()
{
    if (m_playTrayPresented)
        assign(m_playTrayPresented, false);
    else
        openPlayTray();
}

void MacWindowContext::resetForAccount(std::optional<QString> account)
{
    if (m_accountID == account)
        return;
    m_accountID = std::move(account);
    assign(m_playPresented, false);
    assign(m_playTrayPresented, false);
    assign(m_skillsLearnable, false);
    assign(m_toolboxPresented, false);
    assign(m_inboxPresented, false);
    assign(m_roomTool, std::optional<QString>());
    assign(m_roomPage, std::optional<QString>());
    assign(m_momentConversation, std::optional<JSONValue>());
    assign(m_momentConversationPetID, std::optional<QString>());
    assign(m_drafts, QHash<QString, QString>());
    assign(m_sendBlocked, false);
    setDestination(Destination::companions);
    assign(m_inspectorVisible, false);
    emit changed();
}

std::optional<QString> MacWindowContext::draftFor(const std::optional<QString>& petID) const
{
    if (!petID)
        return std::nullopt;
    const auto found = m_drafts.constFind(*petID);
    if (found == m_drafts.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace palvine
