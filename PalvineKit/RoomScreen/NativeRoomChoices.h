#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace palvine {

class NativeButton;

// One option of a choice list: `id` is what the selection holds, `label` is shown.
struct NativeRoomChoice {
    QString id;
    QString label;
};

// A titled single-choice list of chips that flow in rows. The selection belongs to the caller: a tap
// reports the option's id through selectionChanged (also when it is already selected), and the chips
// follow setSelection(). With `inline`, the title takes a 30-point column beside the chips when
// they fit on one row, else it stands above them.
class NativeRoomChoices : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr int inlineTitleWidth = 30;
    static constexpr int inlineSpacing = 8;

    NativeRoomChoices(QString title, QList<NativeRoomChoice> options, QString selection, bool inlineTitle,
                      QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);

    QList<NativeButton*> chips() const { return m_chips; }
    QLabel* title() const { return m_title; }
    // The title stands beside the chips at the current width.
    bool arrangedInline() const { return m_arrangedInline; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void selectionChanged(const QString& selection);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyEnvironment();
    void updateChips();
    // Lays the title and chips out for `width`, moving them when `apply`; answers the height used.
    int arrange(int width, bool apply) const;
    int rowWidth() const;

    QList<NativeRoomChoice> m_options;
    QString m_selection;
    bool m_inline;
    mutable bool m_arrangedInline = false; // as last applied
    QLabel* m_title;
    QList<NativeButton*> m_chips;
};

} // namespace palvine
