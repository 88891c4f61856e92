#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QBoxLayout;

namespace palvine {

// A strip of tabs: symbol over title, the selected one underlined in warm red and the others faded.
// Side by side when they fit, else a column. It only edits the selection.
class NativeSettingsTabs : public QWidget {
    Q_OBJECT
public:
    struct Option {
        QString id;
        QString title;
        QString symbol;
    };

    NativeSettingsTabs(QList<Option> options, QString selection, QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);
    bool stacked() const { return m_stacked; }
    QList<QAbstractButton*> tabs() const { return m_tabs; }

    static constexpr double fadedOpacity = 0.65;

signals:
    // A tab was chosen; also when it was already the selection.
    void selectionChanged(const QString& selection);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<Option> m_options;
    QString m_selection;
    QList<QAbstractButton*> m_tabs;
    QBoxLayout* m_layout;
    bool m_stacked = false;
};

} // namespace palvine
