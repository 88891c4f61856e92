#pragma once

#include "PalvineKit/ViewKit/NativeOptions.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QFont>
#include <QRectF>
#include <QWidget>
#include <memory>

class QPainter;

namespace palvine {

// The companion board's card: card fill, a faint ink border, a one-point shadow.
struct NativeCompanionBoardCard {
    double radius = 16;
    void paint(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const;
    double borderOpacity(const NativeEnvironmentValues& env) const { return env.increasedContrast ? 0.25 : 0.06; }
    double shadowOpacity(const NativeEnvironmentValues& env) const
    {
        return env.scheme == ColorScheme::dark ? 0.2 : 0.04;
    }
};

// The board's text face: "NotoSerifSC-Bold" or "NotoSansSC-Regular" at the scaled size when
// installed, else the system font; `weight` on top.
struct NativeCompanionBoardType {
    double points = 13;
    QFont::Weight weight = QFont::Normal;
    bool serif = false;
    QFont font(const NativeEnvironmentValues& env) const;
};

// The board pages' tab bar: text tabs on a soft tray, the chosen one on a small card.
class NativeCompanionBoardTabs : public QWidget {
    Q_OBJECT
public:
    NativeCompanionBoardTabs(const QString& title, NativeOptions options, const QString& selection = {},
                             QWidget* parent = nullptr);
    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);

signals:
    void selectionChanged(const QString& selection);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NativeOptions m_options;
    QString m_selection;
    QList<class NativeButton*> m_tabs;
};

// The room's translucent pill behind chrome controls.
class RoomChromeCapsule : public QWidget {
    Q_OBJECT
public:
    explicit RoomChromeCapsule(double minimumHeight, QWidget* content = nullptr, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The room's press look for a button: the label (symbol, else title) in ink, dimmed to 80 % and
// shrunk to 97 % while pressed (only dimmed with reduce motion).
struct NativeRoomPressStyle {
    double horizontalInset = 0;
    std::unique_ptr<class NativeButtonBody> body() const;
};

} // namespace palvine
