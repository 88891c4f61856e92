#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QWidget>

namespace palvine {

// The loading placeholder: a column of placeholder cards (an image block over three bars). It stays
// invisible and silent for its first second on screen, so a quick load never shows it.
class NativeSkeleton : public QWidget {
    Q_OBJECT
public:
    NativeSkeleton(const QString& label, int rows = 1, QWidget* parent = nullptr);
    ~NativeSkeleton() override;

    bool revealed() const { return m_visible; }
    int cardCount() const { return m_rows; }

    static constexpr double cardHeight = 16 + 104 + 12 + 18 + 12 + 12 + 12 + 12 + 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reveal();

    QString m_label;
    int m_rows;
    bool m_visible = false;
    std::optional<CancellationSource> m_wait;
};

} // namespace palvine
