#pragma once

#include "PalvineKit/ViewKit/NativeIllustration.h"

#include <QAbstractButton>
#include <QWidget>
#include <optional>

namespace palvine {

class NativeSymbolView;
class NativeText;

// One symbol in a 32 x 32 frame, ink, 20 points scaled with the body style; decoration only.
// The channel does not change the drawing.
class NativeUISymbolTile : public QWidget {
    Q_OBJECT
public:
    NativeUISymbolTile(const QString& symbol, const QString& channel = {}, QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

// The icon tile is the symbol tile at the body-scaled 20 points.
using NativeIconTile = NativeUISymbolTile;

// A symbol tile before a small heading at the top of a card.
class NativeCardHeader : public QWidget {
    Q_OBJECT
public:
    NativeCardHeader(const QString& title, const QString& symbol, const QString& channel = {},
                     QWidget* parent = nullptr);
};

// The label of a row that leads somewhere: optional illustration, title, optional detail, and a
// chevron (an outward arrow when external). Clicking anywhere on it emits clicked().
class NativeNavigationRow : public QAbstractButton {
    Q_OBJECT
public:
    NativeNavigationRow(const QString& title, std::optional<QString> detail = std::nullopt, const QString& symbol = {},
                        bool external = false, std::optional<NativeIllustrationName> illustration = std::nullopt,
                        QWidget* parent = nullptr);

    void setDetail(std::optional<QString> detail);
    NativeText* detailText() const { return m_detail; }
    QString trailingSymbol() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    bool m_external;
    NativeText* m_title;
    NativeText* m_detail;
    NativeSymbolView* m_chevron;
};

} // namespace palvine
