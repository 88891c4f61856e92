#pragma once

#include "PalvineModels/JSONValue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

namespace palvine {

// One main window's own state: where it is, which of its panels are open, and what was typed in it.
// Each main window has its own; observed through changed().
class MacWindowContext : public QObject {
    Q_OBJECT
public:
    enum class Destination { companions, memories, wardrobe, skills, about, plaza };
    // The pages of the room's inspector.
    enum class InspectorTab { today, conversation, props };

    explicit MacWindowContext(QObject* parent = nullptr);

    QUuid id() const { return m_id; }

    Destination destination() const { return m_destination; }
    // Notifies only a real change; the follow-up (closing the room's panels away from the room) always runs.
    void setDestination(Destination destination);
    static QString destinationName(Destination destination);
    static QString destinationTitle(Destination destination);
    static QString destinationSymbol(Destination destination);

    InspectorTab inspectorTab() const { return m_inspectorTab; }
    void setInspectorTab(InspectorTab tab) { assign(m_inspectorTab, tab); }
    // A moment the person opened a conversation about, and the companion it belongs to.
    const std::optional<JSONValue>& momentConversation() const { return m_momentConversation; }
    void setMomentConversation(std::optional<JSONValue> moment) { assign(m_momentConversation, std::move(moment)); }
    const std::optional<QString>& momentConversationPetID() const { return m_momentConversationPetID; }
    void setMomentConversationPetID(std::optional<QString> id) { assign(m_momentConversationPetID, std::move(id)); }

    bool inspectorVisible() const { return m_inspectorVisible; }
    void setInspectorVisible(bool visible) { assign(m_inspectorVisible, visible); }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { assign(m_fullscreen, fullscreen); }
    bool playPresented() const { return m_playPresented; }
    void setPlayPresented(bool presented) { assign(m_playPresented, presented); }
    bool playTrayPresented() const { return m_playTrayPresented; }
    void setPlayTrayPresented(bool presented) { assign(m_playTrayPresented, presented); }
    bool toolboxPresented() const { return m_toolboxPresented; }
    void setToolboxPresented(bool presented) { assign(m_toolboxPresented, presented); }
    bool inboxPresented() const { return m_inboxPresented; }
    void setInboxPresented(bool presented) { assign(m_inboxPresented, presented); }
    bool skillsLearnable() const { return m_skillsLearnable; }
    void setSkillsLearnable(bool learnable) { assign(m_skillsLearnable, learnable); }
    int searchRequest() const { return m_searchRequest; }
    void requestSearch() { assign(m_searchRequest, m_searchRequest + 1); }
    int callHomeRequest() const { return m_callHomeRequest; }
    void requestCallHome() { assign(m_callHomeRequest, m_callHomeRequest + 1); }
    const std::optional<QString>& roomPage() const { return m_roomPage; }
    void setRoomPage(std::optional<QString> page) { assign(m_roomPage, std::move(page)); }
    const std::optional<QString>& roomTool() const { return m_roomTool; }
    void setRoomTool(std::optional<QString> tool) { assign(m_roomTool, std::move(tool)); }
    // With the play sections shown: back to the room, the play stage closed and the tray open.
    void openPlayTray();

    const std::optional<QString>& accountID() const { return m_accountID; }
    // A different account closes the per-account panels of the window.
    void setAccount(std::optional<QString> account);

    // What was typed for each companion in this window.
    const QHash<QString, QString>& drafts() const { return m_drafts; }
    QString draft(const QString& petID) const { return m_drafts.value(petID); }
    void setDraft(const QString& petID, const QString& text);
    // Text from elsewhere never replaces what the person wrote: it follows a non-empty draft on a new line.
    void appendToDraft(const QString& petID, const QString& text);

    QWidget* window() const { return m_window; }
    void setWindow(QWidget* window) { m_window = window; }

signals:
    void changed();

private:
    template <typename T> void assign(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        emit changed();
    }
    void destinationDidChange();

    QUuid m_id = QUuid::createUuid();
    Destination m_destination = Destination::companions;
    InspectorTab m_inspectorTab = InspectorTab::conversation;
    std::optional<JSONValue> m_momentConversation;
    std::optional<QString> m_momentConversationPetID;
    bool m_inspectorVisible = false;
    bool m_fullscreen = false;
    bool m_playPresented = false;
    bool m_playTrayPresented = false;
    bool m_toolboxPresented = false;
    bool m_inboxPresented = false;
    bool m_skillsLearnable = false;
    int m_searchRequest = 0;
    int m_callHomeRequest = 0;
    std::optional<QString> m_roomPage;
    std::optional<QString> m_roomTool;
    std::optional<QString> m_accountID;
    QHash<QString, QString> m_drafts;
    QPointer<QWidget> m_window;
};

} // namespace palvine
