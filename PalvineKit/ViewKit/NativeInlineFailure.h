#pragma once

#include "PalvineKit/ViewKit/NativeReadingSurface.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace palvine {

class NativeButton;
class NativeSymbolView;
class NativeText;

// The one failure notice: an alert symbol, the message, an optional detail and an optional retry
// that shows a loading label while it runs. `inline` is a tinted card in a page; `room` the toast
// over the room screens.
class NativeInlineFailure : public QWidget {
    Q_OBJECT
public:
    enum class Surface { inlineSurface, room };
    using Retry = std::function<QCoro::Task<void>()>;

    NativeInlineFailure(const QString& message, std::optional<QString> detail = std::nullopt,
                        Surface surface = Surface::inlineSurface, Retry retry = {}, QWidget* parent = nullptr);

    bool retrying() const { return m_retrying; }
    NativeButton* retryButton() const { return m_button; }
    // The row's foreground now (symbol and message).
    QColor rowColor() const;

    static constexpr double roomMaximumWidth = 480;
    static constexpr double roomShadowMargin = 14;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyEnvironment();
    void startRetry();
    void setRetrying(bool retrying);

    Surface m_surface;
    Retry m_retry;
    bool m_retrying = false;
    NativeSymbolView* m_symbol;
    NativeText* m_message;
    NativeText* m_detail = nullptr;
    NativeButton* m_button = nullptr;
};

// The line a page shows when the bond with the companion is not available, with an optional retry.
class NativeBondUnavailable : public QWidget {
    Q_OBJECT
public:
    explicit NativeBondUnavailable(std::function<void()> retry = {}, QWidget* parent = nullptr);
};

} // namespace palvine
