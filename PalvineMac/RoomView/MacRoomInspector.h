#pragma once

#include "PalvineMac/MainWindow/MacWindowContext.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace palvine {

class MacAppModel;
class MacInspectorTabs;
class PalvineClient;

// The panel beside the room: a tab bar over the companion's today page, the room's conversation (or
// the conversation about a moment) and its props page.
class MacRoomInspector : public QWidget {
    Q_OBJECT
public:
    enum class Page { today, conversation, moment, props };

    // What the today page is given: the companion, and its way to the room's pages.
    struct TodayInputs {
        PalvineClient* client = nullptr;
        QString companionID;
        QString name;
        QString kit;
        qint64 dayCount = 0;
        std::function<void(QString page)> openPage; // "today", "goodnight", "events", or a page it names
    };
    // What the props page is given.
    struct PropsInputs {
        PalvineClient* client = nullptr;
        QString companionID;
        QString name;
        std::function<void()> changed;
    };
    using TodayPage = std::function<QWidget*(const TodayInputs&)>;
    using PropsPage = std::function<QWidget*(const PropsInputs&)>;
    // The moment conversation's own view, given the moment and its companion.
    using MomentPage = std::function<QWidget*(const JSONValue& moment, const QString& companionID)>;

    // The conversation page is the room's conversation half, which the inspector takes over.
    MacRoomInspector(MacAppModel& model, MacWindowContext& context, QWidget* conversation, QWidget* parent = nullptr);

    // The page a tab shows: today and props need their companion (and their page), the conversation
    // tab shows a moment's conversation while it belongs to the selected companion.
    static Page pageFor(MacWindowContext::InspectorTab tab, bool todayCompanionListed, bool companionSelected,
                        bool momentOfSelected, bool todayAvailable, bool propsAvailable);

    // The pages that live in their own features fill these places; without them the tab shows the
    // conversation.
    void setTodayPage(TodayPage page);
    void setPropsPage(PropsPage page);
    void setMomentPage(MomentPage page);

    Page page() const { return m_page; }
    QWidget* content() const { return m_content; }
    MacInspectorTabs* tabs() const { return m_tabs; }
    void openPage(const QString& page);
    void closeMoment();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QWidget* makePage(Page page);
    QWidget* momentPanel();
    QString identity(Page page) const;

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    QPointer<QWidget> m_conversation;
    MacInspectorTabs* m_tabs;
    QVBoxLayout* m_layout;
    TodayPage m_todayPage;
    PropsPage m_propsPage;
    MomentPage m_momentPage;
    Page m_page = Page::conversation;
    QString m_identity;
    QPointer<QWidget> m_content;
};

} // namespace palvine
