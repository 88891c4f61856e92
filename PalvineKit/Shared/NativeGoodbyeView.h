#pragma once

#include "PalvineModels/Goodbye/NativeGoodbyeState.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativeButton;
class NativeUIPage;

// The sizes of the goodbye page.
struct NativeGoodbyeStyle {
    double pageInset = 16;
    double titlePoints = 22;
    double lossPoints = 14;
    double loadingPoints = 13;
};

// The confirmation page for removing a companion from the account: one removal at a time, a
// progress line while it runs (the sheet holding it cannot be dismissed meanwhile), closed once the
// removal succeeded, an inline failure after an error.
class NativeGoodbyeView : public QWidget {
    Q_OBJECT
public:
    using Remove = std::function<QCoro::Task<void>()>;

    NativeGoodbyeView(QString name, Remove remove, std::function<void()> dismiss, QWidget* parent = nullptr);

    const NativeGoodbyeState& state() const { return m_state; }
    const std::optional<QString>& error() const { return m_error; }
    QCoro::Task<void> confirm();

    QSize sizeHint() const override { return {420, 360}; }

private:
    void rebuild();

    NativeGoodbyeStyle m_style;
    QString m_name;
    Remove m_remove;
    std::function<void()> m_dismiss;
    NativeGoodbyeState m_state;
    std::optional<QString> m_error;
    NativeUIPage* m_page;
    QWidget* m_body = nullptr;
};

} // namespace palvine
