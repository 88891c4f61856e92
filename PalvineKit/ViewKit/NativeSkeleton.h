#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QWidget>
#include <optional>

namespace palvine {

// A placeholder that stays invisible and silent for its first second on screen, so a quick load
// never shows it; leaving the screen first cancels the reveal.
class NativeDelayedReveal : public QWidget {
    Q_OBJECT
public:
    explicit NativeDelayedReveal(QString label, QWidget* parent = nullptr);
    ~NativeDelayedReveal() override;
    bool revealed() const { return m_visible; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The label read out once revealed (a new language).
    void setLabel(const QString& label);

private:
    void reveal();

    QString m_label;
    bool m_visible = false;
    std::optional<CancellationSource> m_wait;
};

// The loading placeholder: a column of placeholder cards (an image block over three bars).
class NativeSkeleton : public NativeDelayedReveal {
    Q_OBJECT
public:
    NativeSkeleton(const QString& label, int rows = 1, QWidget* parent = nullptr);
    int cardCount() const { return m_rows; }

    static constexpr double cardHeight = 16 + 104 + 12 + 18 + 12 + 12 + 12 + 12 + 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_rows;
};

// The plaza's loading placeholder: six placeholder cards in the plaza's adaptive grid.
class NativePlazaSkeleton : public NativeDelayedReveal {
    Q_OBJECT
public:
    explicit NativePlazaSkeleton(QWidget* parent = nullptr);

    // Columns for a width: as many as fit at the minimum width with 16-point gaps (at least one).
    static int columns(double width, bool accessible);
    static constexpr int cardCount = 6;
    static constexpr double cardHeight = 174 + 80;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace palvine
