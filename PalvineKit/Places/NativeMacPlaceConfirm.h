#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

class QVBoxLayout;

namespace palvine {

class LifeRuntime;
class PalvineClient;

// The sheet that confirms moving the companion into one of its places: which part to film, an
// optional preview picture, then the move request. It reports back through `done` and `previewed`.
class NativeMacPlaceConfirm : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PalvineClient* client = nullptr;
        QString petID;
        QString sceneID;
        JSONValue place;
        JSONValue list;
        QString name;
        std::optional<QString> thumb;
        std::optional<QString> blockedMessage;
        std::function<QCoro::Task<void>(bool confirmed)> done;
        std::function<QCoro::Task<void>()> previewed;
        // The window's warm life-script host; a fresh host per call when absent.
        LifeRuntime* runtime = nullptr;
    };

    explicit NativeMacPlaceConfirm(Inputs inputs, QWidget* parent = nullptr);

    const QString& choice() const { return m_choice; }
    void setChoice(const QString& choice);
    const QStringList& lines() const { return m_lines; }
    bool busy() const { return m_busy; }
    bool looking() const { return m_looking; }
    bool linesLoading() const { return m_linesTask.isRunning(); }
    const std::optional<QString>& note() const { return m_note; }
    const std::optional<QString>& error() const { return m_error; }

    void preview();
    void confirm();
    // Tells the presenter, which closes the sheet with deleteLater.
    void cancel();

    // A place whose entry carries a "rest" object: only its remaining part is offered.
    bool hasRest() const { return !m_inputs.place["rest"].isNull(); }
    // The service path of the place's preview picture ("display", else "photo"), when it has one.
    static std::optional<QString> previewReference(const JSONValue& place);
    static QString valueLineText(const JSONValue& item);
    static QString moveFailureText(std::exception_ptr error);

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void loadLines();
    void rebuild();
    QWidget* header();
    QWidget* optionRow(const QString& value, const char* title, const char* subtitle);

    Inputs m_inputs;
    QString m_choice = QStringLiteral("base");
    QStringList m_lines;
    bool m_busy = false;
    bool m_looking = false;
    std::optional<QString> m_note;
    std::optional<QString> m_error;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_bodyWidget = nullptr;
    TaskHandle m_cancelTask{this};
    TaskHandle m_action{this};
    TaskHandle m_previewTask{this};
    TaskHandle m_linesTask{this};
};

} // namespace palvine
