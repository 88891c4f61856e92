#pragma once

#include "PalvineMac/MainWindow/MacSidebarRow.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineModels/Account/CompanionCapacity.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace palvine {

// The card surface every sidebar entry sits on: filled when selected, faint while hovered or pressed.
class MacSidebarCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit MacSidebarCard(bool selected, QWidget* parent = nullptr);
    bool selected() const { return m_selected; }
    bool hovered() const { return m_hovered; }

protected:
    void paintCard(QPainter& painter) const;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    virtual void hoverChanged(bool) {}

private:
    bool m_selected;
    bool m_hovered = false;
};

// One companion of the sidebar: picture, name, status, unread badge and chevron, with its menu.
class MacSidebarCompanionRow : public MacSidebarCard {
    Q_OBJECT
public:
    MacSidebarCompanionRow(MacSidebarRow row, bool selected, std::function<void(QString, bool)> hover,
                           QWidget* parent = nullptr);
    ~MacSidebarCompanionRow() override;
    const MacSidebarRow& row() const { return m_row; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovering) override;

private:
    MacSidebarRow m_row;
    std::function<void(QString, bool)> m_hover;
};

// A section, discovery or meet entry: a symbol tile and a title.
class MacSidebarEntry : public MacSidebarCard {
    Q_OBJECT
public:
    MacSidebarEntry(QString symbol, QString title, bool selected, bool headline, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_title;
    bool m_headline;
};

// The account card at the foot of the sidebar.
class MacSidebarFooter : public QWidget {
    Q_OBJECT
public:
    explicit MacSidebarFooter(QWidget* parent = nullptr);
    void setValues(std::optional<CompanionCapacity> capacity, QString name);
    // The account name and the capacity line, those present, joined by " · ".
    static QString summary(const std::optional<CompanionCapacity>& capacity, const QString& name);
    QSize sizeHint() const override { return {216, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<CompanionCapacity> m_capacity;
    QString m_name;
};

// The sidebar column: search, companions with the selected one's sections, discovery and the account card.
class MacSidebar : public QWidget {
    Q_OBJECT
public:
    struct Values {
        QList<MacSidebarRow> rows;
        std::optional<QString> selectedID;
        MacWindowContext::Destination destination = MacWindowContext::Destination::companions;
        std::optional<CompanionCapacity> capacity;
        QString accountName;
        int searchRequest = 0;
        bool plazaOpen = true;
    };
    struct Actions {
        std::function<void(QString)> select;
        std::function<void(QString, bool)> hover;
        std::function<void(MacWindowContext::Destination)> go;
        std::function<void()> meet;
        std::function<void()> official;
        std::function<void(MacSidebarRow)> share;
        std::function<void(MacSidebarRow)> goodbye;
    };

    MacSidebar(Actions actions, QWidget* parent = nullptr);
    void setValues(Values values);
    const Values& values() const { return m_values; }
    QString filter() const;
    void setFilter(const QString& filter);
    QLineEdit* searchField() const { return m_search; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyEnvironment();
    void rebuildList();
    void rebuildDiscover();
    void showMenu(const MacSidebarRow& row, QPoint at);

    Actions m_actions;
    Values m_values;
    bool m_built = false;
    QLineEdit* m_search;
    class NativeSymbolView* m_glass = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_discover;
    QVBoxLayout* m_discoverLayout;
    MacSidebarFooter* m_footer;
};

} // namespace palvine
