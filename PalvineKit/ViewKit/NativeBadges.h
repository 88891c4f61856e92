#pragma once

#include "PalvineKit/ViewKit/NativeIllustration.h"

#include <QAbstractButton>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace palvine {

class NativeText;

// A one-line capsule label stating a status in one of four tones.
class NativeStatusBadge : public QWidget {
    Q_OBJECT
public:
    enum class Tone { here, away, attention, home };
    NativeStatusBadge(const QString& title, Tone tone, QWidget* parent = nullptr);

    QColor textColor() const;
    QColor fillColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString m_title;
    Tone m_tone;
};

// The platform-proportioned on/off switch in the kit's warm red, with its label.
class NativeSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit NativeSwitch(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The heading row of a tabbed page: optional eyebrow over a page title, trailing controls at the
// right, bottom-aligned with the title.
class NativeTabHeader : public QWidget {
    Q_OBJECT
public:
    NativeTabHeader(const QString& eyebrow, const QString& title, QWidget* trailing = nullptr,
                    QWidget* parent = nullptr);
    NativeText* eyebrowText() const { return m_eyebrow; }

private:
    NativeText* m_eyebrow = nullptr;
};

// The page background: the paper colour of the scheme.
class NativeCanvas : public QWidget {
    Q_OBJECT
public:
    explicit NativeCanvas(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A feature row on the reading surface: symbol tile (or illustration tile), title, optional
// detail and a chevron; the whole row clicks.
class NativeFeatureRowLabel : public QAbstractButton {
    Q_OBJECT
public:
    NativeFeatureRowLabel(const QString& symbol, const QString& channel, const QString& title,
                          std::optional<QString> detail = std::nullopt,
                          std::optional<NativeIllustrationName> illustration = std::nullopt, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The empty state: an illustration, a title, an optional detail and the caller's actions (drawn in
// the secondary action style).
class NativeEmptyState : public QWidget {
    Q_OBJECT
public:
    NativeEmptyState(NativeIllustrationName illustration, const QString& title,
                     std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);
    // Adds an action button; it takes the secondary action style.
    class NativeButton* addAction(const QString& title);

private:
    QHBoxLayout* m_actions;
};

} // namespace palvine
