#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;

namespace palvine {

class NativeText;

// The tab bar of the settings window: equal tiles, a symbol in a rounded square above the label;
// the selected tile sits on a filled, outlined background. It only edits the tab identifier.
class MacSettingsTabs : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString id;
        QString labelKey;
        QString symbol;
    };

    MacSettingsTabs(QList<Option> options, QString selection, QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);
    // Four columns, two at accessibility text sizes.
    int columns() const;

signals:
    // A tile was clicked; also when it was already selected.
    void selectionChanged(const QString& selection);

private:
    void arrange();

    QList<Option> m_options;
    QString m_selection;
    QGridLayout* m_grid;
    QList<QAbstractButton*> m_tiles;
    int m_arrangedColumns = 0;
};

// One tile of the tab bar.
class MacSettingsTab : public QAbstractButton {
    Q_OBJECT
public:
    MacSettingsTab(const MacSettingsTabs::Option& option, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    // The tile is drawn selected.
    bool selected() const { return isChecked(); }
    // A point inside the symbol square beside the symbol, for tests that read its colour.
    QPoint symbolSquareEdge() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QString m_symbol;
    NativeText* m_title;
    bool m_keyboardFocus = false;
};

} // namespace palvine
