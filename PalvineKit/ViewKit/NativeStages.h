#pragma once

#include "PalvineModels/TaskReminders/NativeTaskReminder.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QBoxLayout;

namespace palvine {

class NativeButton;
class NativeText;

// The start-up screen: the product name, and either the restoring line or the failure line with a
// retry button. Stateless: each phase shows one fixed content.
class NativeStartupView : public QWidget {
    Q_OBJECT
public:
    NativeStartupView(NativeStartupPhase phase, std::function<QCoro::Task<void>()> retry, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One step of a waiting stage.
struct NativeWaitingStep {
    enum class State { pending, active, complete, failed };
    QString id;
    QString title;
    State state = State::pending;

    static std::optional<State> stateFromRawValue(const QString& rawValue);
    static QString rawValue(State state);
};

// The companion's picture on a canvas-coloured rounded frame of a fixed height.
class NativeWaitingPhoto : public QWidget {
    Q_OBJECT
public:
    NativeWaitingPhoto(double height, double corner, QWidget* companion = nullptr, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_corner;
    QWidget* m_companion;
};

// One step: its state mark, its title and (except when pending) its status line; the status line
// moves under the title at accessibility sizes.
class NativeWaitingStepRow : public QWidget {
    Q_OBJECT
public:
    explicit NativeWaitingStepRow(NativeWaitingStep step, QWidget* parent = nullptr);
    NativeText* titleText() const { return m_title; }
    NativeText* statusText() const { return m_status; }
    bool stacked() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyEnvironment();

    NativeWaitingStep m_step;
    NativeText* m_title;
    NativeText* m_status = nullptr;
    QBoxLayout* m_texts;
    QWidget* m_mark;
};

// The card shown while the service prepares something: picture, title, optional detail, steps.
// Wide puts the picture beside the texts.
class NativeWaitingStage : public QWidget {
    Q_OBJECT
public:
    NativeWaitingStage(const QString& title, std::optional<QString> detail, QList<NativeWaitingStep> steps,
                       QWidget* companion = nullptr, bool wide = false, QWidget* parent = nullptr);
};

} // namespace palvine
